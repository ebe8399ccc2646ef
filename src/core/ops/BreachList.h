// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>

// An offline list of breached passwords: a text file of lines
// "HASH:COUNT", HASH the 40 hex digits of a password's SHA-1 (of its UTF-8),
// COUNT how often it was seen, the lines sorted by HASH, ended by LF or
// CR LF. The published lists run to tens of gigabytes: the file is never read
// whole. Each lookup is a binary search over the file's bytes, a few small
// reads (pread) at a time, so it costs about log2(size) reads whatever the
// size.
//
// The order is taken on trust. In a file that is not sorted a lookup can miss
// a hash that the file holds; it never reports a hash that the file does not
// hold, as only a line with the very hash counts.

using TSha1 = std::array<uint8_t, 20>;

// The SHA-1 of the UTF-8 of password (nettle).
TSha1 PasswordSha1(QStringView password);
// The 40 upper-case hex digits of hash, as the list writes them.
QString Sha1Hex(const TSha1 &hash);

class TBreachList
{
public:
    // Opens path for reading. Throws TKestrovaError when it cannot be opened
    // or is no regular file.
    explicit TBreachList(const QString &path);
    ~TBreachList();
    TBreachList(const TBreachList &) = delete;
    TBreachList &operator=(const TBreachList &) = delete;

    // The COUNT of the line of hash; 0 when the list has no such line. A
    // line of the hash whose count is missing or no number counts 1. Throws
    // TKestrovaError when the file cannot be read. Safe to call from several
    // threads at once.
    int64_t Count(const TSha1 &hash) const;
    // The reads the lookups made so far (for the benchmark).
    int64_t Reads() const { return m_reads.load(std::memory_order_relaxed); }

    // The bytes read at a time while a line's end is looked for.
    static constexpr int BlockSize = 4096;

private:
    // The part of a line a lookup reads: the hash, the colon and a count of
    // up to 19 digits, with room to spare.
    static constexpr int KeyBytes = 64;

    struct TLine
    {
        int64_t Start = 0; // the file's size when no line starts there
        int KeyLength = 0; // the bytes of the line copied to the key
        int64_t Next = -1; // the start of the line after it; -1 when not known yet
    };
    // The first line start at or after offset (the file's size when none).
    int64_t LineStartFrom(int64_t offset) const;
    // The same, with the first KeyBytes bytes of the line (fewer at the end
    // of the file) copied into key when key is given, and the start of the
    // next line when the same read found it: one read a line mostly.
    TLine LineFrom(int64_t offset, char *key) const;
    // Up to size bytes at offset; the count read.
    int64_t ReadAt(int64_t offset, char *into, int64_t size) const;

    QString m_path;
    int m_fd = -1;
    int64_t m_size = 0;
    mutable std::atomic<int64_t> m_reads = 0;
};
