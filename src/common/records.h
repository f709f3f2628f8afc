#pragma once

#include "common/short_string.h"

#include <cstdint>
#include <span>
#include <string>

namespace lumetra {

// All texts below are Windows-1252 bytes, as stored.

// One locality of localita.loc.
struct TLocalitaRec {
    static constexpr int Size = 161;
    static constexpr ShortField LocField{0, 39}, PvField{40, 2}, RecField{43, 42}, CapField{86, 5},
        BilField{92, 33}, NoteField{126, 34};

    std::string Loc, Pv, Rec, Cap, Bil, Note;

    static TLocalitaRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

// One entry of a prefix index (localita.lox, locacap.cox, locapv.cox and a
// city's street index): the key and the 1-based start of its run.
struct TChiaveRec {
    static constexpr int Size = 6;
    static constexpr ShortField ChiaveField{0, 3};
    static constexpr int NumOffset = 4;

    std::string Chiave;
    std::int16_t Num = 0;

    static TChiaveRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

// One entry of locacap.cod: a postal code and the 1-based localita.loc record
// it leads to.
struct TCapIndiceRec {
    static constexpr int Size = 8;
    static constexpr ShortField CapField{0, 5};
    static constexpr int NumOffset = 6;

    std::string Cap;
    std::int16_t Num = 0;

    static TCapIndiceRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

// One entry of locapv.cod. Its first four bytes are never interpreted; the
// data builder writes the province code there as a short string.
struct TPvIndiceRec {
    static constexpr int Size = 6;
    static constexpr int NumOffset = 4;

    std::int16_t Num = 0;

    static TPvIndiceRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record, const std::string& pv) const;
};

// One province of cap.pv.
struct TProvinciaRec {
    static constexpr int Size = 24;
    static constexpr ShortField PvField{0, 2}, NomeField{3, 20};

    std::string Pv, Nome;

    static TProvinciaRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

// One street of a city's street file.
struct TViaRec {
    static constexpr int Size = 104;
    static constexpr ShortField ViaField{0, 40}, DenomField{41, 25}, PvField{67, 2},
        CapField{70, 5}, UffField{76, 25};
    static constexpr int CivOffset = 102;

    std::string Via, Denom, Pv, Cap, Uff;
    std::int16_t Civ = 0;

    static TViaRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

// One civic-numbers text of a city's civic file.
struct TCivicoRec {
    static constexpr int Size = 71;
    static constexpr ShortField TestoField{0, 70};

    std::string Testo;

    static TCivicoRec decode(std::span<const std::uint8_t> record);
    void encode(std::span<std::uint8_t> record) const;
};

} // namespace lumetra
