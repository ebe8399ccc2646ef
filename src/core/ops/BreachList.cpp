// SPDX-License-Identifier: GPL-3.0-or-later
#include "BreachList.h"

#include "core/base/Errors.h"
#include "core/base/RetryIo.h"

#include <QFile>

#include <nettle/sha1.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Looks a password's SHA-1 up in a sorted text file by halving byte offsets, not line numbers.
// Count turns the hash into hex and picks an offset; LineFrom moves on to the next line start
// there and hands back that line's first bytes; the comparison then drops one side. The descriptor
// and the size taken at opening stay fixed afterwards, and reads pass their own offset, so lookups
// share no file position, only the atomic read counter.
constexpr int HashDigits = 40;

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

QString ErrnoText()
{
    // Reads errno, so call it before anything else can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

TSha1 PasswordSha1(QStringView password)
{
    QByteArray utf8 = password.toUtf8();
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, static_cast<size_t>(utf8.size()), reinterpret_cast<const uint8_t *>(utf8.constData()));
    TSha1 hash{};
    sha1_digest(&ctx, hash.size(), hash.data());
    // Wipes the plain-text copy and the hash state, which plain memory clearing might leave if
    // optimised away. The caller's own string is not touched.
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    sodium_memzero(&ctx, sizeof ctx);
    return hash;
}

QString Sha1Hex(const TSha1 &hash)
{
    static const char digits[] = "0123456789ABCDEF";
    // May start uninitialised: 20 bytes at two digits each fill all 40 places, 0x3F giving "3"
    // then "F".
    QString hex(HashDigits, Qt::Uninitialized);
    qsizetype at = 0;
    for (const uint8_t byte : hash) {
        hex[at++] = QLatin1Char(digits[byte >> 4]);
        hex[at++] = QLatin1Char(digits[byte & 0xF]);
    }
    return hex;
}

TBreachList::TBreachList(const QString &path) : m_path(path)
{
    m_fd = RetryIo::OnEintr([&] { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); });
    if (m_fd < 0)
        throw TKestrovaError(TText::CliCannotReadFile, {path, ErrnoText()});
    struct stat st = {};
    // A constructor that throws never gets its destructor run, so this branch must close the
    // descriptor itself.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = S_ISREG(st.st_mode) ? ErrnoText() : QString::fromLocal8Bit(std::strerror(EINVAL));
        ::close(m_fd);
        throw TKestrovaError(TText::CliCannotReadFile, {path, reason});
    }
    m_size = st.st_size;
}

TBreachList::~TBreachList()
{
    ::close(m_fd);
}

int64_t TBreachList::ReadAt(int64_t offset, char *into, int64_t size) const
{
    int64_t done = 0;
    // One read may return fewer bytes than asked, so it goes on until size is reached or the file
    // ends.
    while (done < size) {
        m_reads.fetch_add(1, std::memory_order_relaxed);
        const ssize_t got = RetryIo::ReadAt(m_fd, into + done, static_cast<size_t>(size - done), offset + done);
        if (got < 0)
            throw TKestrovaError(TText::CliCannotReadFile, {m_path, ErrnoText()});
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

int64_t TBreachList::LineStartFrom(int64_t offset) const
{
    return LineFrom(offset, nullptr).Start;
}

TBreachList::TLine TBreachList::LineFrom(int64_t offset, char *key) const
{
    TLine line;
    line.Start = m_size;
    // A line starts at offset when the byte before it ends a line.
    char block[BlockSize];
    // Starts one byte early to see whether offset itself begins a line: for offset 10, a newline
    // at byte 9 gives inBlock 1 and Start 10.
    int64_t at = std::max<int64_t>(0, offset - 1);
    int64_t got = 0;
    qsizetype inBlock = -1; // where the line starts in block
    if (offset <= 0) {
        got = ReadAt(0, block, BlockSize);
        line.Start = 0;
        inBlock = 0;
    } else {
        for (; at < m_size; at += BlockSize) {
            got = ReadAt(at, block, BlockSize);
            if (got <= 0)
                return line;
            if (const void *end = std::memchr(block, '\n', static_cast<size_t>(got))) {
                inBlock = static_cast<const char *>(end) - block + 1;
                line.Start = at + inBlock;
                break;
            }
        }
        if (inBlock < 0)
            return line;
    }
    if (!key)
        return line;
    // The start of the line, and the start of the next when the block holds it.
    if (inBlock + KeyBytes > got && at + got < m_size) {
        // The key would run past the block, so the line is read again from its start. With a
        // newline at 4050, inBlock is 4051, and 4051 + 64 exceeds 4096.
        at = line.Start;
        got = ReadAt(at, block, BlockSize);
        inBlock = 0;
    }
    line.KeyLength = static_cast<int>(std::min<int64_t>(KeyBytes, got - inBlock));
    std::memcpy(key, block + inBlock, static_cast<size_t>(line.KeyLength));
    // Next stays -1 when the line's end lies beyond the block; Count then searches for it with
    // LineStartFrom.
    if (const void *end = std::memchr(block + inBlock, '\n', static_cast<size_t>(got - inBlock)))
        line.Next = at + (static_cast<const char *>(end) - block) + 1;
    else if (at + got >= m_size)
        line.Next = m_size;
    return line;
}

int64_t TBreachList::Count(const TSha1 &hash) const
{
    const QByteArray key = Sha1Hex(hash).toLatin1();
    // The line of the hash, when the file holds one, starts in [lo, hi);
    // lo is always the start of a line.
    int64_t lo = 0;
    int64_t hi = m_size;
    char line[KeyBytes];
    while (lo < hi) {
        // With three 43-byte lines, mid 64 finds the line at 86. If the key sorts lower, hi
        // becomes 86, and mid 43 finds the second line.
        const int64_t mid = lo + (hi - lo) / 2;
        const TLine found = LineFrom(mid, line);
        if (found.Start >= hi) {
            // No line starts in [mid, hi): mid lies past lo (lo starts a line).
            hi = mid;
            continue;
        }
        const int got = found.KeyLength;
        int length = 0;
        // The key bytes may run on into following lines, so the hash field ends at the first colon
        // or line end.
        while (length < got && line[length] != ':' && line[length] != '\r' && line[length] != '\n')
            ++length;
        int order = 0;
        for (int i = 0; i < HashDigits && order == 0; ++i) {
            // A short field is padded with '\0', so it sorts before the full key.
            const char c = i < length ? Upper(line[i]) : '\0';
            order = key[i] < c ? -1 : (key[i] > c ? 1 : 0);
        }
        if (order == 0 && length > HashDigits)
            order = -1; // the line's field is longer: the key sorts first
        if (order == 0) {
            int64_t count = 0;
            int digits = 0;
            // Stopping at 18 digits keeps count below 10^18, which fits int64_t.
            for (int i = length + 1; length < got && line[length] == ':' && i < got; ++i, ++digits) {
                if (line[i] < '0' || line[i] > '9' || digits >= 18)
                    break;
                count = count * 10 + (line[i] - '0');
            }
            // A count of zero also gives 1, since 0 means the hash was not found.
            return count > 0 ? count : 1;
        }
        if (order < 0)
            hi = found.Start;
        else
            lo = found.Next >= 0 ? found.Next : LineStartFrom(found.Start + 1);
    }
    return 0;
}
