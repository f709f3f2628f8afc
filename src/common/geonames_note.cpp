/*
 * Writes and checks the note that marks locality files as holding GeoNames places. geoNamesNote
 * fingerprints the localita.loc bytes it is given and writes that fingerprint on a labelled line
 * of the note. holdsGeoNamesPlaces fingerprints the localita.loc beside the note in the same way
 * and looks for the same line, so a localita.loc of other bytes or size no longer matches.
 */
#include "common/geonames_note.h"

#include "common/data_files.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace lumetra {
namespace {

constexpr std::string_view FingerprintLabel = "localita.loc: ";
// A note is a few lines: anything longer is not one.
constexpr std::size_t MaxNoteBytes = 4096;

// The size and the 64-bit FNV-1a hash of a file's bytes, as the note writes
// them.
class Fingerprint {
public:
    // One FNV-1a step per byte: the byte is xored into the hash, which is then multiplied by the
    // 64-bit FNV prime. Calling add on consecutive blocks gives the same hash as one call on all
    // the bytes.
    void add(std::string_view bytes) {
        for (char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
        size_ += bytes.size();
    }
    std::string text() const {
        static constexpr char Digits[] = "0123456789abcdef";
        // Sixteen hex digits, most significant first: digit i from the right is nibble i, so a
        // hash of 0xA gives fifteen zeros and then a.
        std::string hex(16, '0');
        for (int i = 0; i < 16; ++i)
            hex[static_cast<std::size_t>(15 - i)] = Digits[(hash_ >> (4 * i)) & 0xF];
        return std::to_string(size_) + " byte, FNV-1a " + hex;
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    std::uint64_t size_ = 0;
};

} // namespace

std::string geoNamesNote(std::string_view localitaLoc, std::size_t places,
                         std::string_view sourceName) {
    Fingerprint fingerprint;
    fingerprint.add(localitaLoc);
    return "Le località di questa cartella comprendono " + std::to_string(places) +
           " frazioni e località dai codici postali di GeoNames (" + std::string(sourceName) +
           "),\n"
           "https://www.geonames.org/, con licenza Creative Commons Attribuzione 4.0\n"
           "(https://creativecommons.org/licenses/by/4.0/). Credito: GeoNames.\n"
           "Scritto da lumetra-data build --frazioni per il file qui sotto:\n" +
           std::string(FingerprintLabel) + fingerprint.text() + "\n";
}

bool holdsGeoNamesPlaces(const std::string& folder) {
    // Only regular files are read: opening a FIFO would wait for a writer.
    const std::string notePath = folder + "/" + GeoNamesNoteFile;
    const std::string locPath = folder + "/" + LocalitaLoc;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(notePath, ec) ||
        !std::filesystem::is_regular_file(locPath, ec))
        return false;
    std::ifstream note(notePath, std::ios::binary);
    // One byte more than a note may hold is asked for, so a longer file reads 4097 bytes and is
    // refused below.
    std::string text(MaxNoteBytes + 1, '\0');
    note.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(note.gcount()));
    if (text.empty() || text.size() > MaxNoteBytes)
        return false;

    std::ifstream loc(locPath, std::ios::binary);
    if (!loc)
        return false;
    Fingerprint fingerprint;
    std::array<char, 1 << 16> block{};
    // The last read comes up short and ends the loop, but gcount still counts its bytes, so the
    // tail of the file is fingerprinted too.
    while (loc) {
        loc.read(block.data(), block.size());
        fingerprint.add(std::string_view(block.data(), static_cast<std::size_t>(loc.gcount())));
    }
    if (loc.bad())
        return false;
    const std::string line = std::string(FingerprintLabel) + fingerprint.text() + "\n";
    // The leading newline makes the label match only at the start of a line.
    return text.find("\n" + line) != std::string::npos;
}

} // namespace lumetra
