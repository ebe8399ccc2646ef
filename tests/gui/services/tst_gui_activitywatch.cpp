// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/Settings.h"
#include "gui/services/ActivityWatch.h"

#include "support/ScriptedWatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>

// The watch with a scripted clock and pointer, told the option and the
// minutes as the window tells it what the options page holds.
class TWatchFixture : public QObject
{
protected:
    // A new watch, with a desktop that reports device movement or without.
    void Start(bool withSense);
    void Stop();
    // Time passes; returns how often the watch woke.
    int Seconds(double count);
    // The user moves the mouse: the pointer moves and the device reports it
    // (with the sampler, the sample after the movement sees it).
    void MovePointer(QPoint by);
    // The options page changed the option or the minutes: the window tells the watch.
    void SetOptions(bool enabled, const QString &minutesText);

    QPoint m_pointer{10, 20};
    int64_t m_clock = 1'000'000;
    std::unique_ptr<TScriptedSense> m_sense;
    QString m_minutesText = QStringLiteral("1");
    std::unique_ptr<TActivityWatch> m_watch;
    std::unique_ptr<QSignalSpy> m_quit;
};

// Every case runs twice: with the sampler, and with a desktop that reports
// device movement.
class TestActivityWatch : public TWatchFixture
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup() { Stop(); }

    void endsAtTheLimit_data();
    void endsAtTheLimit();
    void activityRestartsTheTime_data();
    void activityRestartsTheTime();
    void uncheckingStopsTheWatch_data();
    void uncheckingStopsTheWatch();
    void minutesChangedOnTheFly_data();
    void minutesChangedOnTheFly();
    void idleWindowArmsOneTimer();
};

// What only a desktop that reports device movement does.
class TestDeviceEvents : public TWatchFixture
{
    Q_OBJECT

private slots:
    void init() { Start(true); }
    void cleanup() { Stop(); }
    void senseReports_data();
    void senseReports();
    void movingPointerWakesOnceASecond();
};

void TestActivityWatch::initTestCase_data()
{
    QTest::addColumn<bool>("withSense");
    QTest::newRow("sampler") << false;
    QTest::newRow("device events") << true;
}

void TestActivityWatch::init()
{
    QFETCH_GLOBAL(bool, withSense);
    Start(withSense);
}

void TWatchFixture::Start(bool withSense)
{
    m_pointer = QPoint(10, 20);
    m_minutesText = QStringLiteral("1");
    if (withSense)
        m_sense = std::make_unique<TScriptedSense>(m_pointer);
    m_watch = std::make_unique<TActivityWatch>(
        TActivityWatch::TSources{[this] { return m_pointer; }, m_sense.get(), [this] { return m_clock; }});
    m_quit = std::make_unique<QSignalSpy>(m_watch.get(), &TActivityWatch::quitRequested);
    m_watch->SetLimit(true, MinutesFromText(m_minutesText));
    // The watch takes the pointer where it is when it starts: not a movement.
    m_watch->Start();
    QCOMPARE(m_watch->LastPointer(), m_pointer);
    QCOMPARE(m_watch->Downtime(), 0);
}

void TWatchFixture::Stop()
{
    m_quit.reset();
    m_watch.reset();
    m_sense.reset();
}

int TWatchFixture::Seconds(double count)
{
    return RunClock(*m_watch, m_clock, int64_t(count * 1000));
}

void TWatchFixture::MovePointer(QPoint by)
{
    m_pointer += by;
    if (m_sense)
        m_sense->DeviceEvent();
    else
        m_watch->SamplePointer();
}

void TWatchFixture::SetOptions(bool enabled, const QString &minutesText)
{
    m_minutesText = minutesText;
    m_watch->SetLimit(enabled, MinutesFromText(minutesText));
}

void TestActivityWatch::endsAtTheLimit_data()
{
    QTest::addColumn<QString>("minutesText");
    QTest::addColumn<int>("seconds");

    QTest::newRow("1 minute") << "1" << 60;
    QTest::newRow("3 minutes") << "3" << 180;
    QTest::newRow("damaged text: 5 minutes") << "5x" << 300;
    QTest::newRow("zero: 1 minute") << "0" << 60;
}

void TestActivityWatch::endsAtTheLimit()
{
    QFETCH(QString, minutesText);
    QFETCH(int, seconds);
    SetOptions(true, minutesText);

    Seconds(seconds - 0.001);
    QCOMPARE(m_watch->Downtime(), seconds - 1);
    QCOMPARE(m_quit->count(), 0);
    Seconds(0.001);
    QCOMPARE(m_quit->count(), 1);
    // Asked again every second until the program has ended.
    Seconds(1);
    QCOMPARE(m_quit->count(), 2);
}

void TestActivityWatch::activityRestartsTheTime_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("pointer moves across") << "x";
    QTest::newRow("pointer moves up or down") << "y";
    QTest::newRow("key or movement over our own window") << "event";
}

void TestActivityWatch::activityRestartsTheTime()
{
    QFETCH(QString, how);

    Seconds(50);
    QCOMPARE(m_watch->Downtime(), 50);
    if (how == u"event")
        m_watch->NoteActivity();
    else
        MovePointer(how == u"x" ? QPoint(1, 0) : QPoint(0, -1));
    QCOMPARE(m_watch->Downtime(), 0);
    Seconds(59.9);
    QCOMPARE(m_quit->count(), 0);
    Seconds(0.1);
    QCOMPARE(m_quit->count(), 1);
}

void TestActivityWatch::uncheckingStopsTheWatch_data()
{
    QTest::addColumn<QString>("minutesWhileOff"); // told together with the option off
    QTest::addColumn<int>("secondsToQuit");       // once the option is on again
    QTest::newRow("same minutes") << "1" << 60;
    // Minutes changed while the option is off hold once it is on again.
    QTest::newRow("minutes changed while off") << "2" << 120;
}

void TestActivityWatch::uncheckingStopsTheWatch()
{
    QFETCH(QString, minutesWhileOff);
    QFETCH(int, secondsToQuit);
    auto *timer5 = m_watch->findChild<QTimer *>(QStringLiteral("Timer5"));
    auto *sampler = m_watch->findChild<QTimer *>(QStringLiteral("PointerSampler"));
    const auto sensing = [&] { return m_sense ? m_sense->armed : sampler->isActive(); };
    QVERIFY(sensing());

    Seconds(30);
    SetOptions(false, minutesWhileOff); // unticked on the options page, without Apply
    // Off, nothing runs and nothing needs the pointer.
    QVERIFY(!timer5->isActive());
    QVERIFY(!sensing());
    QCOMPARE(m_watch->Downtime(), 0);
    MovePointer(QPoint(5, 5)); // moved while off: not a movement seen later
    QCOMPARE(Seconds(600), 0);
    QCOMPARE(m_quit->count(), 0);

    SetOptions(true, m_minutesText); // ticked again: the time starts from now
    QVERIFY(sensing());
    QCOMPARE(m_watch->LastPointer(), m_pointer);
    Seconds(secondsToQuit - 0.1);
    QCOMPARE(m_quit->count(), 0);
    Seconds(0.1);
    QCOMPARE(m_quit->count(), 1);

    m_watch->Stop();
    QVERIFY(!timer5->isActive());
    QVERIFY(!sensing());
}

void TestActivityWatch::minutesChangedOnTheFly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("secondsBefore");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondsAfterToQuit");

    QTest::newRow("lowered below the time: at once") << "5" << 130 << "2" << 0;
    QTest::newRow("lowered to the time: at once") << "5" << 120 << "2" << 0;
    QTest::newRow("lowered above the time") << "5" << 100 << "2" << 20;
    QTest::newRow("raised: later") << "1" << 59 << "3" << 121;
    QTest::newRow("damaged: the default") << "2" << 100 << "abc" << 200;
    // The window tells the watch at every change of the page: the same limit
    // told again keeps the time that has passed.
    QTest::newRow("the same again") << "2" << 100 << "2" << 20;
}

void TestActivityWatch::minutesChangedOnTheFly()
{
    QFETCH(QString, first);
    QFETCH(int, secondsBefore);
    QFETCH(QString, second);
    QFETCH(int, secondsAfterToQuit);

    SetOptions(true, first);
    Seconds(secondsBefore);
    QCOMPARE(m_quit->count(), 0);
    SetOptions(true, second);
    if (secondsAfterToQuit > 0) {
        Seconds(secondsAfterToQuit - 0.001);
        QCOMPARE(m_quit->count(), 0);
    }
    Seconds(0.001);
    QCOMPARE(m_quit->count(), 1);
}

void TestActivityWatch::idleWindowArmsOneTimer()
{
    SetOptions(true, QStringLiteral("10"));
    // One single-shot timer, for the moment the limit passes; with a sense
    // not even a sampler.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    auto *timer5 = m_watch->findChild<QTimer *>(QStringLiteral("Timer5"));
    qsizetype timers = dispatcher->registeredTimers(m_watch.get()).size();
    for (QObject *object : m_watch->findChildren<QObject *>())
        timers += dispatcher->registeredTimers(object).size();
    QCOMPARE(timers, m_sense ? 1 : 2);
    QVERIFY(timer5->isSingleShot());
    const QList<QAbstractEventDispatcher::TimerInfo> own = dispatcher->registeredTimers(timer5);
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.front().interval, 600'000);
    QCOMPARE(m_watch->WakeAt(), std::optional<int64_t>(m_clock + 600'000));

    // Left alone, and typed into: no wake-up and no look at the pointer
    // before the limit.
    const int roundTrips = m_sense ? m_sense->roundTrips : 0;
    QCOMPARE(Seconds(300), 0);
    for (int key = 0; key < 100; ++key)
        m_watch->NoteActivity();
    QCOMPARE(Seconds(299.999), 0);
    if (m_sense)
        QCOMPARE(m_sense->roundTrips, roundTrips);
    // The first limit came after the user typed: one wake-up to arm for the rest.
    QCOMPARE(Seconds(0.001), 1);
    QCOMPARE(m_watch->WakeAt(), std::optional<int64_t>(m_clock + 300'000));
    QCOMPARE(Seconds(300), 1);
    QCOMPARE(m_quit->count(), 1);
}

void TestDeviceEvents::senseReports_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("msToQuit"); // after the first event, 50 seconds into the time

    QTest::newRow("device moves the pointer") << "move" << 60'000;
    // The report comes at the start of a movement; the sense is quiet for a
    // second, and the end of a short movement is seen early, never late.
    QTest::newRow("moves on within the second") << "move twice" << 60'000;
    QTest::newRow("moves on after the second") << "move again later" << 61'500;
    // A program moved the pointer: not activity.
    QTest::newRow("warp without a device event") << "warp" << 10'000;
    // A wheel turned or the pointer pushed against the screen edge.
    QTest::newRow("device event, pointer still") << "event" << 10'000;
}

void TestDeviceEvents::senseReports()
{
    QFETCH(QString, what);
    QFETCH(int, msToQuit);

    Seconds(50);
    const int64_t start = m_clock;
    if (what.startsWith(u"move")) {
        MovePointer(QPoint(3, 4));
        QCOMPARE(m_watch->Downtime(), 0);
        QVERIFY(!m_sense->armed); // quiet until the timer re-arms it
        if (what == u"move twice") {
            Seconds(0.5);
            MovePointer(QPoint(30, 40)); // not reported
        } else if (what == u"move again later") {
            Seconds(1.5);
            QVERIFY(m_sense->armed);
            MovePointer(QPoint(30, 40));
        }
    } else if (what == u"warp") {
        m_pointer += QPoint(100, 0);
    } else {
        m_sense->DeviceEvent();
    }
    Seconds(double(start + msToQuit - m_clock) / 1000 - 0.001);
    QCOMPARE(m_quit->count(), 0);
    QVERIFY(m_sense->armed);
    Seconds(0.001);
    QCOMPARE(m_quit->count(), 1);
}

void TestDeviceEvents::movingPointerWakesOnceASecond()
{
    // Ten seconds of a moving mouse, an event every 10 ms.
    const int roundTrips = m_sense->roundTrips;
    int wakeUps = 0;
    for (int event = 0; event < 1000; ++event) {
        MovePointer(QPoint(1, 0));
        wakeUps += Seconds(0.01);
    }
    QVERIFY2(wakeUps <= 10, qPrintable(QString::number(wakeUps)));
    QVERIFY2(m_sense->roundTrips - roundTrips <= 11, qPrintable(QString::number(m_sense->roundTrips)));
    // The last report came at 9 s, the last movement at 9.99 s: left alone,
    // the program ends 60 s after the report, before the limit has passed
    // since the last movement.
    QCOMPARE(Seconds(58.999), 0);
    QCOMPARE(m_quit->count(), 0);
    Seconds(0.001);
    QCOMPARE(m_quit->count(), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestActivityWatch both;
    TestDeviceEvents deviceEvents;
    const int failedBoth = QTest::qExec(&both, argc, argv);
    return failedBoth + QTest::qExec(&deviceEvents, argc, argv);
}
#include "tst_gui_activitywatch.moc"
