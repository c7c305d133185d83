// The code page 936 tables, constant data generated at build time from glibc's CP936
// converter (codepage936_gen.cpp writes codepage936_tables.cpp into the build folder).
#pragma once

#include <cstdint>

namespace qv::gbk::tables {

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr int kLeadCount = kLeadLast - kLeadFirst + 1;
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

// The unit of each two-byte code, at (lead - kLeadFirst) * kTrailCount + trail - kTrailFirst;
// 0 where the converter defines none.
extern const char16_t kPairs[kLeadCount * kTrailCount];
// The unit of each single byte; 0 for a byte that cannot stand alone.
extern const char16_t kSingles[256];
// The code of each BMP unit: 0 for none, below 0x100 for one byte, else lead << 8 | trail.
extern const uint16_t kEncode[65536];

}  // namespace qv::gbk::tables
