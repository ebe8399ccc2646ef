#include "app/ActivityWatch.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QObject>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

// A desktop that reports device movement (as X11 does), driven by the test.
// An answer to Ask is the position at the time of asking.
class TScriptedSense : public TPointerSense
{
public:
    explicit TScriptedSense(const QPoint &pointer) : m_pointer(pointer) {}

    void Arm() override { armed = true; }
    void Disarm() override { armed = false; }
    QPoint Position() override
    {
        ++roundTrips;
        asked.reset();
        return m_pointer;
    }
    void Ask() override
    {
        if (!asked)
            asked = m_pointer;
    }
    std::optional<QPoint> Answer() override { return std::exchange(asked, std::nullopt); }

    // A pointing device sent an event: reported once while armed.
    void DeviceEvent()
    {
        if (armed) {
            armed = false;
            emit moved();
        }
    }

    bool armed = false;
    int roundTrips = 0;
    std::optional<QPoint> asked;

private:
    const QPoint &m_pointer;
};

// The watch with a scripted pointer and the option read from plain values, as
// the window reads them from the options page at every tick.
class TWatchFixture : public QObject
{
protected:
    // A new watch, with a desktop that reports device movement or without.
    void Start(bool withSense);
    void Stop();
    // One second: the pointer is sampled four times (without a sense), then
    // Timer5 ticks.
    void Seconds(int count);
    // The user moves the mouse: the pointer moves and the device reports it.
    void MovePointer(QPoint by);

    QPoint m_pointer{10, 20};
    std::unique_ptr<TScriptedSense> m_sense;
    bool m_enabled = true;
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
    void movementRestartsTheCount_data();
    void movementRestartsTheCount();
    void uncheckingStopsTheCount();
    void minutesChangedOnTheFly_data();
    void minutesChangedOnTheFly();
    void timers();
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
    void senseIdleMakesNoRoundTrips();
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
    m_enabled = true;
    m_minutesText = QStringLiteral("1");
    if (withSense)
        m_sense = std::make_unique<TScriptedSense>(m_pointer);
    m_watch = std::make_unique<TActivityWatch>(
        TActivityWatch::TSources{[this] { return m_pointer; }, [this] { return m_enabled; },
                                 [this] { return MinutesFromText(m_minutesText); }, m_sense.get()});
    m_quit = std::make_unique<QSignalSpy>(m_watch.get(), &TActivityWatch::quitRequested);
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

void TWatchFixture::Seconds(int count)
{
    for (int i = 0; i < count; ++i) {
        if (!m_sense) {
            for (int sample = 0; sample < 4; ++sample)
                m_watch->SamplePointer();
        }
        m_watch->Tick();
    }
}

void TWatchFixture::MovePointer(QPoint by)
{
    m_pointer += by;
    if (m_sense)
        m_sense->DeviceEvent();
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
    m_minutesText = minutesText;

    Seconds(seconds - 1);
    QCOMPARE(m_watch->Downtime(), seconds - 1);
    QCOMPARE(m_quit->count(), 0);
    Seconds(1);
    QCOMPARE(m_quit->count(), 1);
    // Asked again at every later tick until the program has ended.
    Seconds(1);
    QCOMPARE(m_quit->count(), 2);
}

void TestActivityWatch::movementRestartsTheCount_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("pointer moves across") << "x";
    QTest::newRow("pointer moves up or down") << "y";
    QTest::newRow("movement over our own window") << "event";
}

void TestActivityWatch::movementRestartsTheCount()
{
    QFETCH(QString, how);

    Seconds(50);
    QCOMPARE(m_watch->Downtime(), 50);
    if (how == u"event")
        m_watch->NoteActivity();
    else
        MovePointer(how == u"x" ? QPoint(1, 0) : QPoint(0, -1));
    Seconds(59);
    QCOMPARE(m_quit->count(), 0);
    Seconds(1);
    QCOMPARE(m_quit->count(), 1);
}

void TestActivityWatch::uncheckingStopsTheCount()
{
    Seconds(30);
    m_enabled = false; // unticked on the options page, without Apply
    Seconds(1);
    QCOMPARE(m_watch->Downtime(), 0);
    Seconds(200);
    QCOMPARE(m_quit->count(), 0);
    QCOMPARE(m_watch->Downtime(), 0);

    m_enabled = true; // ticked again: the count starts from zero
    Seconds(59);
    QCOMPARE(m_quit->count(), 0);
    Seconds(1);
    QCOMPARE(m_quit->count(), 1);
}

void TestActivityWatch::minutesChangedOnTheFly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("secondsBefore");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondsAfterToQuit");

    QTest::newRow("lowered below the count: at once") << "5" << 130 << "2" << 1;
    QTest::newRow("lowered to the count: at once") << "5" << 119 << "2" << 1;
    QTest::newRow("raised: later") << "1" << 59 << "3" << 121;
    QTest::newRow("damaged: the default") << "2" << 100 << "abc" << 200;
}

void TestActivityWatch::minutesChangedOnTheFly()
{
    QFETCH(QString, first);
    QFETCH(int, secondsBefore);
    QFETCH(QString, second);
    QFETCH(int, secondsAfterToQuit);

    m_minutesText = first;
    Seconds(secondsBefore);
    QCOMPARE(m_quit->count(), 0);
    m_minutesText = second;
    Seconds(secondsAfterToQuit - 1);
    QCOMPARE(m_quit->count(), 0);
    Seconds(1);
    QCOMPARE(m_quit->count(), 1);
}

void TestActivityWatch::timers()
{
    auto *timer5 = m_watch->findChild<QTimer *>(QStringLiteral("Timer5"));
    auto *sampler = m_watch->findChild<QTimer *>(QStringLiteral("PointerSampler"));
    QVERIFY(timer5);
    QVERIFY(sampler);
    QCOMPARE(timer5->interval(), 1000);
    QVERIFY(sampler->interval() >= 250);
    // Where the desktop reports device movement nothing samples.
    const auto sensing = [this, sampler] { return m_sense ? m_sense->armed : sampler->isActive(); };
    QVERIFY(timer5->isActive());
    QVERIFY(sensing());
    if (m_sense)
        QVERIFY(!sampler->isActive());

    // Real time once, to see the timers drive the watch.
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->Downtime() >= 1, 2500);
    MovePointer(QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(m_watch->LastPointer(), m_pointer, 1000);
    QCOMPARE(m_watch->Downtime(), 0);

    // While the option is off nothing needs the pointer.
    m_enabled = false;
    m_watch->Tick();
    QVERIFY(!sensing());
    QVERIFY(timer5->isActive());
    MovePointer(QPoint(5, 5)); // moved while off: not a movement seen later
    m_enabled = true;
    m_watch->Tick();
    QVERIFY(sensing());
    QCOMPARE(m_watch->LastPointer(), m_pointer);

    m_watch->Stop();
    QVERIFY(!timer5->isActive());
    QVERIFY(!sampler->isActive());
    QVERIFY(!sensing());
    QCOMPARE(m_quit->count(), 0);
}

void TestDeviceEvents::senseReports_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("secondsToQuit"); // after the event, 50 seconds into the count

    QTest::newRow("device moves the pointer") << "move" << 60;
    // The report comes at the start of a movement; where the pointer went on
    // to before the tick is looked at then, without losing a second.
    QTest::newRow("pointer moves on after the report") << "move twice" << 60;
    // A program moved the pointer: seen at the next tick, one second late.
    QTest::newRow("warp without a device event") << "warp" << 61;
    // A wheel turned or the pointer pushed against the screen edge.
    QTest::newRow("device event, pointer still") << "event" << 10;
}

void TestDeviceEvents::senseReports()
{
    QFETCH(QString, what);
    QFETCH(int, secondsToQuit);

    Seconds(50);
    if (what == u"move") {
        MovePointer(QPoint(3, 4));
        QCOMPARE(m_watch->Downtime(), 0);
        QVERIFY(!m_sense->armed); // quiet until the next tick
    } else if (what == u"move twice") {
        MovePointer(QPoint(3, 4));
        MovePointer(QPoint(30, 40)); // not reported: the sense waits for the tick
    } else if (what == u"warp") {
        m_pointer += QPoint(100, 0);
    } else {
        m_sense->DeviceEvent();
    }
    Seconds(secondsToQuit - 1);
    QCOMPARE(m_quit->count(), 0);
    QVERIFY(m_sense->armed);
    Seconds(1);
    QCOMPARE(m_quit->count(), 1);
    QCOMPARE(m_watch->LastPointer(), m_pointer);
}

void TestDeviceEvents::senseIdleMakesNoRoundTrips()
{
    const int before = m_sense->roundTrips;
    m_minutesText = QStringLiteral("10");
    Seconds(300);
    QCOMPARE(m_sense->roundTrips, before);
    QVERIFY(m_sense->armed);
    // A movement costs one look when reported and one at the next tick.
    MovePointer(QPoint(1, 1));
    Seconds(1);
    QCOMPARE(m_sense->roundTrips, before + 2);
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
