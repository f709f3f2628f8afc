#pragma once

#include <stdexcept>
#include <string>

namespace lumetra::cerca {

// A data file that the folder lacks: the program's message, which names it.
class MissingData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder's message for a missing file as one line: the program's text
// (its line breaks, single carriage returns, become spaces) after the folder.
MissingData missingData(const std::string& folder, const char* message);

// The message of a missing localita.loc.
extern const char* const LocalitiesMissing;

// The program's folder: where this executable really is, through any link
// to it, as Lumetra finds its own.
std::string programFolder();

} // namespace lumetra::cerca
