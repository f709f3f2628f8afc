#pragma once

#include "common/csv_reader.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumetra::data {

// One civic number of a city's civic-number file, its texts in UTF-8 as the
// file writes them but for floats made integers ("40121.0" is "40121").
struct CivicRow {
    int line = 0;
    std::string street; // with its kind: "VIA PIETRO PALMIERI"
    std::string civic;  // the number with its suffix: "59/A", "63 scala B", "12/A"
    std::string code;   // the postal code
};

// A civic-number file of Torino or Bologna, read a row at a time. Its
// reader is chosen by its header (see civic_file.cpp for the columns of
// each): Torino's (VIA, CIVICO with its suffix, CAP) or Bologna's
// (denominazi, civico, subciv, ncivsub, cap), by field names or by the
// labels an export may write instead. Any release: UTF-8 with or without a
// byte-order mark, or Latin-1 (each field that is not UTF-8 is read as
// Windows-1252, which holds Latin-1's letters); separated by semicolons or
// commas, whichever the header holds more of; quoted or not.
class CivicFile {
public:
    // Opens and recognises a file (label: how messages name it); nothing,
    // with the problem appended to errors, when it cannot be read or its
    // columns are neither city's.
    static std::unique_ptr<CivicFile> open(const std::filesystem::path& path,
                                           const std::string& label,
                                           std::vector<std::string>& errors);

    // "Torino" or "Bologna": whose columns the file has.
    const std::string& shape() const { return shape_; }
    // The next row, or nothing at the end of the file or at a CSV error,
    // which error() then gives.
    std::optional<CivicRow> next();
    const std::optional<CsvSyntaxError>& error() const { return csv_->error(); }

    // The columns of each role, by index; -1 where the file has none.
    struct Columns {
        int street = -1;
        int civic = -1;  // the number, with the suffix in Torino's files
        int suffix = -1; // Bologna's subciv
        int both = -1;   // Bologna's ncivsub: number and suffix
        int code = -1;
    };

private:
    CivicFile(const std::filesystem::path& path, char separator);

    std::ifstream in_;
    std::string shape_;
    Columns columns_;
    std::unique_ptr<CsvReader> csv_;
};

} // namespace lumetra::data
