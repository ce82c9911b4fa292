#pragma once
// The fixed numbers of the compound file's layout that the reader and the writer share.
#include <QtGlobal>

#include <cstdint>

namespace cfb::layout {

inline constexpr qsizetype HeaderSize = 512;
inline constexpr qsizetype EntrySize = 128;
inline constexpr qsizetype MiniSectorSize = 64;
inline constexpr qsizetype HeaderDifatAt = 0x4C;
inline constexpr qsizetype HeaderDifatCount = 109;
inline constexpr uint32_t DifatSector = 0xFFFFFFFC;
inline constexpr uint32_t FatSector = 0xFFFFFFFD;
inline constexpr uint32_t EndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t FreeSector = 0xFFFFFFFF;
inline constexpr uint32_t NoStream = 0xFFFFFFFF;
// Sheets nest a few storages; a deeper tree is damage or a trap (its paths grow with the square).
inline constexpr int MaxStorageDepth = 64;

} // namespace cfb::layout
