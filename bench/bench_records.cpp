// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a vault of many records through the paths the user waits on,
// as a markdown table: vaults of 1,000, 10,000 and 100,000 profiles in 1,000
// groups (ListVault: four fields of realistic lengths and a note of two lines
// each), written as the program writes a new vault and saved once, so the
// file is in whatever format a save of this build writes. The key derivation
// of those files is at the cheapest cost; the default cost is timed once
// apart, as an open derives once and the saves after it reuse the key.
//
//   bench_records [runs] [profiles ...]
//
// Per size:
// - open and parse: TSession::OpenFile, as the window opens a file and
//   kestrova-cli through its vault file (read, decrypt, parse); each run in
//   a session of its own, made and freed outside the timing;
// - save: what SavePassFile does once nobody changed the file
//   (TSession::CheckDisk, then TSession::Save), with the default number of
//   backup copies;
// - the window's first list: the real main window, offscreen, 1000 x 700,
//   opening the file through its session; from the end of the parse
//   (TSession::replaced) to the group trees built, the root's list filled
//   and both painted. Then the list page filled anew for the root (every
//   profile) and for the top-level group with the most profiles, each after
//   a change of the container, so that the profile index is built again, as
//   the first list of a group after an open builds it;
// - memory: the peak resident memory while a session opens the file, and
//   the resident memory the open vault keeps, each above the process before
//   it (median of at least 3 opens in one process), against the container
//   text in UTF-16 (what a strong file of version 1 holds encrypted: the
//   same data whatever the file holds); and the same in the window, which
//   keeps the list's profile index as well (median of 3 fresh processes).
//
// Times are medians of `runs` (default 5) after one untimed run, in ms:
// wall (processor time of the calling thread: what other threads do shows in
// the wall time only). The file, the session and the window of each size
// run in processes of their own, so that one cannot hide the cost of
// another. A run that does not open every profile, or a window that says
// anything, stops the benchmark: nothing below would be what it says.

#include "BenchVault.h"
#include "core/base/Secret.h"
#include "core/format/ContCodec.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/session/Session.h"
#include "core/settings/Settings.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/window/MainForm.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Groups = 1000;
constexpr int MemoryReadings = 3;
const char *const Stamp = "01.06.2025 09:30:00";

TSecret Password()
{
    return TSecret(QStringLiteral("Bench-Пароль-2025"));
}

// What one size gave; filled by the processes of that size, each its part.
struct TFigures
{
    // The file.
    double TextKb = 0; // the container text in UTF-16
    long long FileBytes = 0;
    int Version = 0;  // of a strong file; 0: compatible, -1: unreadable
    int Profiles = 0; // opened back
    // The session.
    TTiming Open, Save;
    double PeakKb = 0, OpenKb = 0;
    // The window.
    TTiming WindowOpen, FirstList, RootList, GroupList;
    int RootRows = 0, GroupRows = 0;
    double WindowPeakKb = 0, WindowOpenKb = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "bench_records: %s\n", what);
    std::_Exit(3);
}

// Starts the high-water mark of the resident memory afresh from the present.
void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        Fail("the peak of the resident memory cannot be reset (/proc/self/clear_refs)");
}

// The format version of a strong file, read off its first bytes: the
// signature "KESTROVA" and a little-endian u16; 0 for any other file.
int FileVersion(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(10);
    if (!head.startsWith("KESTROVA"))
        return 0;
    if (head.size() < 10)
        return -1;
    return static_cast<unsigned char>(head[8]) | static_cast<unsigned char>(head[9]) << 8;
}

// Runs part in a child process, which fills its share of the figures; the
// parent stays small, so that a child starts from the same memory each time.
void InChild(TFigures &figures, const std::function<void(TFigures &)> &part)
{
    std::fflush(stdout);
    int channel[2];
    if (pipe(channel) != 0)
        Fail("no pipe");
    const pid_t pid = fork();
    if (pid < 0)
        Fail("no child process");
    if (pid == 0) {
        close(channel[0]);
        TFigures mine = figures;
        part(mine);
        const auto *bytes = reinterpret_cast<const char *>(&mine);
        size_t done = 0;
        while (done < sizeof mine) {
            const ssize_t n = write(channel[1], bytes + done, sizeof mine - done);
            if (n <= 0)
                std::_Exit(4);
            done += static_cast<size_t>(n);
        }
        std::_Exit(0);
    }
    close(channel[1]);
    TFigures got;
    auto *bytes = reinterpret_cast<char *>(&got);
    size_t done = 0;
    while (done < sizeof got) {
        const ssize_t n = read(channel[0], bytes + done, sizeof got - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || done != sizeof got) {
        std::fprintf(stderr, "bench_records: a part failed (status %d)\n", status);
        std::exit(1);
    }
    figures = got;
}

// The file of a size, written as the program writes a new vault (the
// session's Create, the window's new-file path) and then saved once through
// the session, so that it holds what a save of this build writes.
void MakeFile(TFigures &out, const QString &fileName, int profiles)
{
    EnsureSodium();
    TCont cont = ListVault(profiles, Groups);
    out.TextKb = double(ContToString(cont).size()) * sizeof(char16_t) / 1024;
    TSession session;
    session.SetCurDateTime(QString::fromLatin1(Stamp));
    session.SetBackupCopies(DefaultBackupCopies);
    session.Open(std::move(cont), QString(), TSecret(), TFileFormat());
    if (!session.Create(fileName, Password(), TFileFormat::Strong(MinKdfParams)).isEmpty())
        Fail("the new file was not written whole");
    if (session.CheckDisk() != TDiskState::Unchanged)
        Fail("the new file changed on disk");
    session.Save();
    out.FileBytes = QFile(fileName).size();
    out.Version = FileVersion(fileName);
}

// The session's open, its save and its memory.
void SessionPart(TFigures &out, const QString &fileName, const QString &warmUpName, int profiles, int runs)
{
    EnsureSodium();
    // An open of a small vault first brings the code of an open into memory,
    // so that the readings below count the data and not the program.
    {
        TSession warm;
        if (!warm.OpenFile(warmUpName, Password()))
            Fail("the small vault does not open");
    }
    std::vector<double> peaks, kept;
    for (int i = 0; i < std::max(runs, MemoryReadings); ++i) {
        malloc_trim(0);
        ResetPeak();
        const long before = RssKb();
        TSession session;
        if (!session.OpenFile(fileName, Password()))
            Fail("the vault does not open");
        peaks.push_back(double(StatusKb("VmHWM") - before));
        kept.push_back(double(RssKb() - before));
        out.Profiles = int(std::as_const(session).Cont().Account.size());
        if (out.Profiles != profiles)
            Fail("the vault opened with another number of profiles");
    }
    out.PeakKb = Median(peaks);
    out.OpenKb = Median(kept);

    std::unique_ptr<TSession> opened;
    out.Open = MedianTiming(
        runs,
        [&] {
            if (!opened->OpenFile(fileName, Password()))
                Fail("the vault does not open");
        },
        [&] {
            opened.reset();
            opened = std::make_unique<TSession>();
        });
    if (int(std::as_const(*opened).Cont().Account.size()) != profiles)
        Fail("the vault opened with another number of profiles");

    TSession &session = *opened;
    session.SetCurDateTime(QString::fromLatin1(Stamp));
    session.SetBackupCopies(DefaultBackupCopies);
    out.Save = MedianTiming(runs, [&] {
        if (session.CheckDisk() != TDiskState::Unchanged)
            Fail("the vault changed on disk");
        session.Save();
    });
    if (FileVersion(fileName) != out.Version)
        Fail("a save wrote another format than the save before it");
}

// The main window with an empty container, shown offscreen.
struct TWindow
{
    QTemporaryDir Dir;
    TScriptedPlatform Platform;
    std::unique_ptr<TMainForm> Form;

    TWindow()
    {
        Form = std::make_unique<TMainForm>(Platform, Dir.filePath(QStringLiteral("config.ini")));
        Form->resize(1000, 700);
        Form->show();
        Form->activateWindow();
        QApplication::processEvents();
    }

    TListPage *List() const { return Form->Page<TListPage>(TMainForm::ListPage); }

    void Paint() const
    {
        QApplication::processEvents(); // the deferred layout
        List()->TreeView1->viewport()->repaint();
        List()->AccountGrid->viewport()->repaint();
    }

    // Opens fileName through the window's session and paints what the
    // window shows then; parseMs and listMs learn the wall time up to the
    // end of the parse and from there on, parseCpu and listCpu the same in
    // processor time.
    void OpenTimed(const QString &fileName, double &parseMs, double &listMs, double &parseCpu, double &listCpu)
    {
        using TClock = std::chrono::steady_clock;
        TClock::time_point parsed;
        double parsedCpu = 0;
        const QMetaObject::Connection stamp = QObject::connect(&Form->Session(), &TSession::replaced, [&] {
            parsed = TClock::now();
            parsedCpu = CpuMs();
        });
        const double startCpu = CpuMs();
        const TClock::time_point start = TClock::now();
        if (!Form->Session().OpenFile(fileName, Password()))
            Fail("the window does not open the vault");
        Paint();
        const TClock::time_point stop = TClock::now();
        const double stopCpu = CpuMs();
        QObject::disconnect(stamp);
        parseMs = std::chrono::duration<double, std::milli>(parsed - start).count();
        listMs = std::chrono::duration<double, std::milli>(stop - parsed).count();
        parseCpu = parsedCpu - startCpu;
        listCpu = stopCpu - parsedCpu;
        if (!Platform.Notices.isEmpty() || !Platform.Questions.isEmpty())
            Fail("the window said something while opening");
    }
};

// The top-level group with the most profiles in it and below it.
int32_t FullestTopGroup(const TCont &cont)
{
    QHash<int32_t, int32_t> parents;
    for (const TGroup &group : cont.Group)
        parents.insert(group.Id, group.ParentId);
    QHash<int32_t, int> counts;
    for (const TAccount &account : cont.Account) {
        int32_t id = account.GroupId;
        for (qsizetype depth = 0; id > RootGroupId && parents.value(id, 0) != RootGroupId && depth < cont.Group.size();
             ++depth)
            id = parents.value(id, 0);
        if (id > RootGroupId && parents.value(id, 0) == RootGroupId)
            ++counts[id];
    }
    int32_t best = RootGroupId;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    }
    return best;
}

// The window's memory for one open in a fresh process: the peak while it
// opens and lists, and what it keeps with the vault open and listed.
void WindowMemoryPart(TFigures &out, const QString &fileName, const QString &warmUpName)
{
    int argc = 1;
    char name[] = "bench_records";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    DrawWithoutPixmapCache(); // as the program draws
    TWindow window;
    double a = 0, b = 0, c = 0, d = 0;
    window.OpenTimed(warmUpName, a, b, c, d);
    malloc_trim(0);
    ResetPeak();
    const long before = RssKb();
    window.OpenTimed(fileName, a, b, c, d);
    out.WindowPeakKb = double(StatusKb("VmHWM") - before);
    out.WindowOpenKb = double(RssKb() - before);
}

// The window's open to its first list, and the list page's first fills.
void WindowTimingPart(TFigures &out, const QString &fileName, int profiles, int runs)
{
    int argc = 1;
    char name[] = "bench_records";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    DrawWithoutPixmapCache();
    TWindow window;
    std::vector<double> parse, list, parseCpu, listCpu;
    for (int i = 0; i <= runs; ++i) {
        // Each open starts from an empty container, as the first open after
        // the start does, so that none frees the vault of the one before.
        window.Form->Session().BeginNew(QStringLiteral("All groups"));
        window.Paint();
        double p = 0, l = 0, pc = 0, lc = 0;
        window.OpenTimed(fileName, p, l, pc, lc);
        if (i == 0)
            continue; // the untimed run
        parse.push_back(p);
        list.push_back(l);
        parseCpu.push_back(pc);
        listCpu.push_back(lc);
    }
    out.WindowOpen = TTiming{Median(parse), Median(parseCpu)};
    out.FirstList = TTiming{Median(list), Median(listCpu)};

    TSession &session = window.Form->Session();
    if (int(std::as_const(session).Cont().Account.size()) != profiles)
        Fail("the window opened another number of profiles");
    const int32_t group = FullestTopGroup(std::as_const(session).Cont());
    TListPage *page = window.List();
    const auto fill = [&](int32_t groupId, int &rows) {
        const TTiming t = MedianTiming(
            runs,
            [&] {
                page->ShowAccountGrid(groupId);
                window.Paint();
            },
            [&] {
                // As a page that changes it: the list's profile index is
                // out of date then.
                const uint64_t revision = session.Revision();
                TVault &vault = session.Vault();
                const QString note = vault.Cont().Account[0].Note;
                vault.EditProfile(0).SetNote(note.isEmpty() ? QStringLiteral("changed") : QString());
                if (session.Revision() == revision)
                    Fail("a change of a profile no longer moves the revision on");
            });
        rows = page->AccountGrid->RowCount();
        if (rows <= 0)
            Fail("the list shows no profile");
        return t;
    };
    out.RootList = fill(RootGroupId, out.RootRows);
    out.GroupList = fill(group, out.GroupRows);
    if (out.GroupRows >= out.RootRows)
        Fail("the group's list is not shorter than the root's");
}

// The key derivation at the default cost of a new vault, timed apart.
double DefaultKdfMs()
{
    EnsureSodium();
    const TSecret password = Password();
    const TStrongHeader header = NewStrongHeader(DefaultKdfParams);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const TLockedBytes key = DeriveStrongKey(password, header);
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return Median(times);
}

std::string CpuModel()
{
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return line.mid(line.indexOf(':') + 1).trimmed().toStdString();
        }
    }
    return "unknown";
}

std::string Format(int version)
{
    if (version < 0)
        return "unreadable";
    if (version == 0)
        return "compatible";
    return "strong, version " + std::to_string(version);
}

std::string Cell(const TTiming &t)
{
    char cell[48];
    std::snprintf(cell, sizeof cell, "%.1f (%.1f)", t.Wall, t.Cpu);
    return cell;
}

std::string MiBText(double bytes)
{
    char cell[48];
    std::snprintf(cell, sizeof cell, "%.2f", bytes / MiB);
    return cell;
}

std::string Memory(double kb, double textKb)
{
    char cell[48];
    std::snprintf(cell, sizeof cell, "%.1f (%.2f×)", kb / 1024, kb / textKb);
    return cell;
}

void Row(const char *what, const std::vector<TFigures> &all, const std::function<std::string(const TFigures &)> &cell)
{
    std::printf("| %s |", what);
    for (const TFigures &f : all)
        std::printf(" %s |", cell(f).c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(std::atoi(argv[i]), 1));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary folder");
    const QString warmUpName = dir.filePath(QStringLiteral("small.kvf"));
    TFigures small;
    InChild(small, [&](TFigures &f) { MakeFile(f, warmUpName, 10); });

    TFigures kdf;
    InChild(kdf, [](TFigures &f) { f.TextKb = DefaultKdfMs(); });

    std::vector<TFigures> all;
    for (const int profiles : sizes) {
        const QString fileName = dir.filePath(QStringLiteral("records-%1.kvf").arg(profiles));
        TFigures f;
        InChild(f, [&](TFigures &mine) { MakeFile(mine, fileName, profiles); });
        InChild(f, [&](TFigures &mine) { SessionPart(mine, fileName, warmUpName, profiles, runs); });
        std::vector<double> peaks, kept;
        for (int i = 0; i < MemoryReadings; ++i) {
            InChild(f, [&](TFigures &mine) { WindowMemoryPart(mine, fileName, warmUpName); });
            peaks.push_back(f.WindowPeakKb);
            kept.push_back(f.WindowOpenKb);
        }
        f.WindowPeakKb = Median(peaks);
        f.WindowOpenKb = Median(kept);
        InChild(f, [&](TFigures &mine) { WindowTimingPart(mine, fileName, profiles, runs); });
        QFile::remove(fileName);
        all.push_back(f);
        std::fprintf(stderr, "bench_records: %d profiles measured\n", profiles);
    }

    std::printf("Machine: %ld processors, %s. %d groups, 4 fields and a note per profile.\n",
                sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str(), Groups);
    std::printf("Key derivation apart: the files below at the cheapest cost; a new vault's default cost "
                "(Argon2id, %u passes over %llu MiB) takes %.0f ms, once per open.\n",
                DefaultKdfParams.OpsLimit, static_cast<unsigned long long>(DefaultKdfParams.MemLimit / MiB),
                kdf.TextKb);
    std::printf("Times in ms, median of %d runs: wall (processor time of the calling thread). Memory in MiB above the "
                "process before the open "
                "(× the container text in UTF-16).\n\n",
                runs);

    std::printf("| profiles |");
    for (const int profiles : sizes)
        std::printf(" %d |", profiles);
    std::printf("\n|---|");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    Row("file format", all, [](const TFigures &f) { return Format(f.Version); });
    Row("file size, MiB", all, [](const TFigures &f) { return MiBText(double(f.FileBytes)); });
    Row("container text (UTF-16), MiB", all, [](const TFigures &f) { return MiBText(f.TextKb * 1024); });
    Row("open and parse (TSession::OpenFile)", all, [](const TFigures &f) { return Cell(f.Open); });
    Row("save (CheckDisk, TSession::Save)", all, [](const TFigures &f) { return Cell(f.Save); });
    Row("window: open, to the end of the parse", all, [](const TFigures &f) { return Cell(f.WindowOpen); });
    Row("window: first list (trees, root's list, painted)", all, [](const TFigures &f) { return Cell(f.FirstList); });
    Row("list page, index anew: root", all, [](const TFigures &f) { return Cell(f.RootList); });
    Row("list page, index anew: fullest top-level group", all, [](const TFigures &f) { return Cell(f.GroupList); });
    Row("rows listed: root / that group", all,
        [](const TFigures &f) { return std::to_string(f.RootRows) + " / " + std::to_string(f.GroupRows); });
    Row("session: peak while opening", all, [](const TFigures &f) { return Memory(f.PeakKb, f.TextKb); });
    Row("session: vault open", all, [](const TFigures &f) { return Memory(f.OpenKb, f.TextKb); });
    Row("window: peak while opening and listing", all,
        [](const TFigures &f) { return Memory(f.WindowPeakKb, f.TextKb); });
    Row("window: vault open and listed", all, [](const TFigures &f) { return Memory(f.WindowOpenKb, f.TextKb); });
    return 0;
}
