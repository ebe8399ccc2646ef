// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the harnesses share: reading the fuzzer's bytes as numbers and texts,
// and the invariants every harness checks. A broken invariant aborts, which
// libFuzzer reports as a finding with the input that caused it.

#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

[[noreturn]] inline void Fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The bytes as UTF-16 code units, little-endian; an odd last byte is dropped.
inline QString Utf16Of(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
    return text;
}

// The fuzzer's bytes, taken from the front; past the end everything is 0.
class TInput
{
public:
    TInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    int32_t Int() { return int32_t(uint32_t(Word()) | uint32_t(Word()) << 16); }
    // A text of up to maxUnits UTF-16 code units, its length first.
    QString Text(int maxUnits)
    {
        const int units = Byte() % (maxUnits + 1);
        QString text;
        for (int i = 0; i < units && !Empty(); ++i)
            text += QChar(char16_t(Word()));
        return text;
    }
    const uint8_t *Rest() const { return m_data + std::min(m_pos, m_size); }
    size_t RestSize() const { return m_pos < m_size ? m_size - m_pos : 0; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Where two containers first differ, for the report of a broken invariant.
inline QByteArray Difference(const TCont &a, const TCont &b)
{
    auto quote = [](const QString &text) {
        QString shown;
        for (const QChar c : text)
            shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
        return QStringLiteral("'%1'").arg(shown);
    };
    QString what;
    if (a.DateTime != b.DateTime)
        what = QStringLiteral("stamp %1 / %2").arg(quote(a.DateTime), quote(b.DateTime));
    else if (a.Group.size() != b.Group.size())
        what = QStringLiteral("%1 / %2 groups").arg(a.Group.size()).arg(b.Group.size());
    else if (a.Account.size() != b.Account.size())
        what = QStringLiteral("%1 / %2 profiles").arg(a.Account.size()).arg(b.Account.size());
    else if (a.AccountData.size() != b.AccountData.size())
        what = QStringLiteral("%1 / %2 fields").arg(a.AccountData.size()).arg(b.AccountData.size());
    for (qsizetype i = 0; what.isEmpty() && i < a.Group.size(); ++i) {
        const TGroup &x = a.Group[i], &y = b.Group[i];
        if (x.Id != y.Id || x.ParentId != y.ParentId || x.Name != y.Name || x.Template != y.Template)
            what = QStringLiteral("group %1: %2 %3 %4 %5 / %6 %7 %8 %9")
                       .arg(i)
                       .arg(x.Id)
                       .arg(x.ParentId)
                       .arg(quote(x.Name), quote(x.Template))
                       .arg(y.Id)
                       .arg(y.ParentId)
                       .arg(quote(y.Name), quote(y.Template));
    }
    for (qsizetype i = 0; what.isEmpty() && i < a.Account.size(); ++i) {
        const TAccount &x = a.Account[i], &y = b.Account[i];
        if (!(x == y))
            what = QStringLiteral("profile %1: %2 %3 %4 %5 / %6 %7 %8 %9")
                       .arg(i)
                       .arg(x.Id)
                       .arg(x.GroupId)
                       .arg(quote(x.Caption), quote(x.Note))
                       .arg(y.Id)
                       .arg(y.GroupId)
                       .arg(quote(y.Caption), quote(y.Note));
    }
    for (qsizetype i = 0; what.isEmpty() && i < a.AccountData.size(); ++i) {
        const TAccountData &x = a.AccountData[i], &y = b.AccountData[i];
        if (!(x == y))
            what = QStringLiteral("field %1: %2 %3 %4 %5 / %6 %7 %8 %9")
                       .arg(i)
                       .arg(x.Id)
                       .arg(x.AccountId)
                       .arg(quote(x.Caption), quote(x.Text))
                       .arg(y.Id)
                       .arg(y.AccountId)
                       .arg(quote(y.Caption), quote(y.Text));
    }
    if (what.isEmpty())
        what = QStringLiteral("counters %1 %2 %3 / %4 %5 %6")
                   .arg(a.GroupId)
                   .arg(a.AccountId)
                   .arg(a.AccountDataId)
                   .arg(b.GroupId)
                   .arg(b.AccountId)
                   .arg(b.AccountDataId);
    return what.toUtf8();
}

[[noreturn]] inline void FailDiffering(const char *what, const TCont &a, const TCont &b)
{
    std::fprintf(stderr, "%s\n", Difference(a, b).constData());
    Fail(what);
}

// The container without the scratch marks of the tree build, which are no
// part of what is stored.
inline TCont Stored(TCont cont)
{
    for (TGroup &group : cont.Group)
        group.Flag = false;
    return cont;
}

// Written as text and read back, the container is the same.
inline void CheckTextRoundTrip(const TCont &cont)
{
    TCont back;
    try {
        StringToCont(ContToString(cont), back);
    } catch (const TKestrovaError &) {
        Fail("the text written for a container does not read back");
    }
    if (Stored(back) != Stored(cont))
        FailDiffering("the text written for a container reads back as another container", cont, back);
}

// Written as a file of format under password and read back, the container is
// the same (the stamp of a container without one is set first, as a save
// does), and so is the metadata a strong file holds.
inline void CheckFileRoundTrip(TCont cont, const TSecret &password, TFileFormat format,
                               const TVaultMeta &meta = TVaultMeta())
{
    if (format.IsStrong())
        format = TFileFormat::Strong(MinKdfParams); // the cost is no part of the content
    QByteArray file;
    try {
        TStrongKey key;
        file = ContainerFileBytes(cont, meta, password, QStringLiteral("01.01.2026 00:00:00"), format, key);
    } catch (const TKestrovaError &) {
        // Only a compatible text beyond 65535 code units is refused.
        if (format.IsStrong() || ContToString(cont).size() <= MaxContainerTextUnits)
            Fail("a container that was read cannot be written");
        return;
    }
    // The stamp ends at the first group record: a container without any group
    // has none in the text (a file of the format's own making, never a save
    // of this program, which always has the root).
    if (cont.Group.isEmpty())
        cont.DateTime.clear();
    TCont back;
    TVaultMeta metaBack;
    TFileFormat read;
    bool loaded = false;
    try {
        TStrongKey key;
        loaded =
            LoadContainerBytes(back, metaBack, password, TContainerBytes(file), QStringLiteral("fuzz.kvf"), &read, key);
    } catch (const TKestrovaError &) {
        Fail("a file just written cannot be read");
    }
    if (!loaded)
        Fail("a file just written does not open with its password");
    if (read.Kind != format.Kind)
        Fail("a file just written reads in another format");
    if (Stored(back) != Stored(cont))
        FailDiffering("a file just written reads back as another container", cont, back);
    if (format.IsStrong() && metaBack != meta)
        Fail("a strong file just written reads back with other metadata");
}

// A container that a failed load must leave exactly as it was.
inline TCont Sentinel()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("sentinel"));
    cont.DateTime = QStringLiteral("02.02.2022 02:02:02");
    cont.Account.append(TAccount{1, 1, QStringLiteral("kept"), QStringLiteral("note")});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("value")});
    return cont;
}

// Loads bytes into a sentinel with password. A failed load (false or an
// error) must leave it untouched; a successful one gives the container read.
// The metadata a failed load must leave as it was.
inline TVaultMeta SentinelMeta()
{
    TVaultMeta meta;
    meta.VaultUuid.Bytes.fill(0x5A);
    meta.Groups.append(TRecordMeta{});
    return meta;
}

inline bool Load(const QByteArray &bytes, const TSecret &password, TCont &out, TFileFormat &format,
                 TVaultMeta *outMeta = nullptr)
{
    TCont cont = Sentinel();
    TVaultMeta meta = SentinelMeta();
    bool loaded = false;
    try {
        TStrongKey key;
        loaded =
            LoadContainerBytes(cont, meta, password, TContainerBytes(bytes), QStringLiteral("fuzz.kvf"), &format, key);
    } catch (const TKestrovaError &) {
        loaded = false;
    }
    if (!loaded) {
        if (cont != Sentinel())
            Fail("a failed load changed the caller's container");
        if (meta != SentinelMeta())
            Fail("a failed load changed the caller's metadata");
        return false;
    }
    out = std::move(cont);
    if (outMeta)
        *outMeta = std::move(meta);
    return true;
}

} // namespace Fuzz
