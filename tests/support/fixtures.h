#pragma once

#include "common/record_file.h"

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumetra::data::test {

// A fresh folder under /dev/shm where the system has it, else under the
// temporary folder, removed with its contents when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using Rows = std::vector<std::vector<std::string>>;

// The header of localita.csv for these rows: with the Alias column when the
// rows have it.
std::vector<std::string> localitaHeader(const Rows& rows);

// The CSV sources of a build, as rows without their headers.
struct SourceFixture {
    Rows localita;
    Rows province;
    std::map<std::string, Rows> zone; // by city base name

    void write(const std::filesystem::path& dir) const;
};

// Twelve localities in no particular order (two named alike, one with three
// postal codes, one with two, one without a province, a two-letter one), ten
// provinces, Roma's streets with civic texts (one shared by two streets) and
// Milano's without any.
SourceFixture smallSources();

// The rows of a CSV file, its header row first; throws when the file cannot
// be read or is not well-formed CSV.
Rows readCsv(const std::filesystem::path& file);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// Overwrites bytes of one record (0-based) of a file of records of size
// bytes, from offset on within the record.
void patchRecord(const std::filesystem::path& file, std::size_t size, std::size_t record,
                 std::size_t offset, std::initializer_list<int> bytes);

// Every file under dir, by its path relative to dir, with its contents.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

// Every record of a record file, decoded.
template <class Rec> std::vector<Rec> readRecords(const std::filesystem::path& file) {
    RecordFile records;
    if (!records.open(file.string(), Rec::Size))
        throw std::runtime_error("cannot open " + file.string());
    std::vector<Rec> decoded;
    while (!records.eof())
        decoded.push_back(Rec::decode(records.read()));
    return decoded;
}

} // namespace lumetra::data::test
