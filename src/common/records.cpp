/*
 * Converts between the fixed-layout records of the data files and their structs. Each decode
 * copies every short-string field into a std::string and reads each 16-bit number as signed
 * little-endian. Each encode writes those values back at the offsets and capacities that the
 * header constants give. The local get and put apply a ShortField's offset and capacity to the
 * short-string reader and writer. An encode throws std::length_error when a text is longer than
 * its field's capacity.
 */
#include "common/records.h"

#include "common/short_string.h"

namespace lumetra {
namespace {

// The text is copied, so a decoded record outlives the buffer it came from. A length byte above
// the capacity yields the field's bytes up to the first NUL.
std::string get(std::span<const std::uint8_t> r, ShortField f) {
    return readShortString(r, f.offset, f.capacity);
}

void put(std::span<std::uint8_t> r, ShortField f, const std::string& text) {
    writeShortString(r, f.offset, f.capacity, text);
}

} // namespace

TLocalitaRec TLocalitaRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, LocField), get(r, PvField),  get(r, RecField),
            get(r, CapField), get(r, BilField), get(r, NoteField)};
}

void TLocalitaRec::encode(std::span<std::uint8_t> r) const {
    put(r, LocField, Loc);
    put(r, PvField, Pv);
    put(r, RecField, Rec);
    put(r, CapField, Cap);
    put(r, BilField, Bil);
    put(r, NoteField, Note);
}

TChiaveRec TChiaveRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, ChiaveField), readInt16(r, NumOffset)};
}

void TChiaveRec::encode(std::span<std::uint8_t> r) const {
    put(r, ChiaveField, Chiave);
    writeInt16(r, NumOffset, Num);
}

TCapIndiceRec TCapIndiceRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, CapField), readInt16(r, NumOffset)};
}

void TCapIndiceRec::encode(std::span<std::uint8_t> r) const {
    put(r, CapField, Cap);
    writeInt16(r, NumOffset, Num);
}

TPvIndiceRec TPvIndiceRec::decode(std::span<const std::uint8_t> r) {
    return {readInt16(r, NumOffset)};
}

void TPvIndiceRec::encode(std::span<std::uint8_t> r, const std::string& pv) const {
    // The province code goes in as a two-byte short string: its length at byte 0 and its text in
    // bytes 1 and 2. Byte 3 is then zeroed, so all four leading bytes, which decode never reads,
    // are set.
    writeShortString(r, 0, 2, pv);
    r[3] = 0;
    writeInt16(r, NumOffset, Num);
}

TProvinciaRec TProvinciaRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, PvField), get(r, NomeField)};
}

void TProvinciaRec::encode(std::span<std::uint8_t> r) const {
    put(r, PvField, Pv);
    put(r, NomeField, Nome);
}

TViaRec TViaRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, ViaField), get(r, DenomField), get(r, PvField),
            get(r, CapField), get(r, UffField),   readInt16(r, CivOffset)};
}

void TViaRec::encode(std::span<std::uint8_t> r) const {
    put(r, ViaField, Via);
    put(r, DenomField, Denom);
    put(r, PvField, Pv);
    put(r, CapField, Cap);
    put(r, UffField, Uff);
    writeInt16(r, CivOffset, Civ);
}

TCivicoRec TCivicoRec::decode(std::span<const std::uint8_t> r) {
    return {get(r, TestoField)};
}

void TCivicoRec::encode(std::span<std::uint8_t> r) const {
    put(r, TestoField, Testo);
}

} // namespace lumetra
