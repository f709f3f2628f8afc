/*
 * loadRecords checks a record file step by step: that it exists, that it is a regular file, its
 * record count against MaxRecords, that it opens, whether it ends with a partial record, and then
 * each record's short-string length bytes. Every problem is added to Violations. Only the problems
 * that stop the reading give nullopt; a partial tail or a bad length byte is reported while the
 * records are still returned. describe names the file type for the not-regular message.
 */
#include "data/checked_file.h"

#include "common/data_files.h"
#include "common/io_error.h"
#include "common/record_file.h"

namespace lumetra::data {
namespace {

std::string describe(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "una cartella";
    case std::filesystem::file_type::fifo:
        return "una FIFO";
    case std::filesystem::file_type::socket:
        return "un socket";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "un dispositivo";
    default:
        return "un file di tipo sconosciuto";
    }
}

} // namespace

std::optional<std::vector<std::vector<std::uint8_t>>>
loadRecords(Violations& violations, const std::filesystem::path& dir, const std::string& name,
            int recordSize, std::span<const NamedField> fields, bool required) {
    const auto path = dir / name;
    std::error_code ec;
    // status follows symlinks, so a link to a regular file passes. If status fails, the result
    // does not count as existing, and the file is reported missing.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        if (required)
            violations.add(name, "mancante");
        return std::nullopt;
    }
    // Only a regular file is opened: opening anything else (a FIFO, a
    // device) could wait for ever or read without end.
    if (!std::filesystem::is_regular_file(status)) {
        violations.add(name, "non è un file normale ma " + describe(status.type()) +
                                 "; un file dei dati è un file normale");
        return std::nullopt;
    }
    // A file of more records than 16-bit numbers reach is reported whole,
    // never read.
    auto size = std::filesystem::file_size(path, ec);
    // If file_size fails, whole and partial are 0, and the open decides. For example, a size of
    // 250 with 100-byte records gives 2 whole records and a 50-byte tail.
    const auto whole = ec ? 0 : size / static_cast<std::uintmax_t>(recordSize);
    if (whole > static_cast<std::uintmax_t>(MaxRecords)) {
        violations.add(name, std::to_string(whole) + " record, al massimo " +
                                 std::to_string(MaxRecords) +
                                 " (i numeri dei record sono di 16 bit)");
        return std::nullopt;
    }
    RecordFile file;
    try {
        if (!file.open(path.string(), recordSize)) {
            violations.add(name, "impossibile aprirlo");
            return std::nullopt;
        }
    } catch (const IoError&) {
        // An IoError from open is taken to mean the file is shorter than one record.
        violations.add(name, "più corto di un record di " + std::to_string(recordSize) + " byte");
        return std::nullopt;
    }
    const int count = file.recordCount();
    auto partial = ec ? 0 : size % static_cast<std::uintmax_t>(recordSize);
    // The tail is reported against the record after the last complete one; in the example above,
    // record 3 with 50 bytes.
    if (partial != 0)
        violations.add(name, count + 1,
                       "record incompleto di " + std::to_string(partial) +
                           " byte alla fine del file (i record sono di " +
                           std::to_string(recordSize) + " byte)");

    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < count; ++i) {
        auto record = file.read();
        for (const auto& [fieldName, field] : fields) {
            // The byte at the field's offset is its length byte. A value over capacity is reported
            // with the record's 1-based number, and the record is still kept.
            int length = record[field.offset];
            if (length > field.capacity)
                violations.add(name, i + 1,
                               std::string(fieldName) + ": byte di lunghezza " +
                                   std::to_string(length) + " oltre la capacità " +
                                   std::to_string(field.capacity));
        }
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

} // namespace lumetra::data
