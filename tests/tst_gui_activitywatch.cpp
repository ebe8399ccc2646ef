#include "app/ActivityWatch.h"
#include "settings/Settings.h"

#include <QObject>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>

// The watch with a scripted pointer and the option read from plain values, as
// the window reads them from the options page at every tick.
class TestActivityWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void endsAtTheLimit_data();
    void endsAtTheLimit();
    void movementRestartsTheCount_data();
    void movementRestartsTheCount();
    void uncheckingStopsTheCount();
    void minutesChangedOnTheFly_data();
    void minutesChangedOnTheFly();
    void timers();

private:
    // One second: the pointer is sampled four times, then Timer5 ticks.
    void Seconds(int count);

    QPoint m_pointer{10, 20};
    bool m_enabled = true;
    QString m_minutesText = QStringLiteral("1");
    std::unique_ptr<TActivityWatch> m_watch;
    std::unique_ptr<QSignalSpy> m_quit;
};

void TestActivityWatch::init()
{
    m_pointer = QPoint(10, 20);
    m_enabled = true;
    m_minutesText = QStringLiteral("1");
    m_watch = std::make_unique<TActivityWatch>(TActivityWatch::TSources{
        [this] { return m_pointer; }, [this] { return m_enabled; }, [this] { return MinutesFromText(m_minutesText); }});
    m_quit = std::make_unique<QSignalSpy>(m_watch.get(), &TActivityWatch::quitRequested);
    // The first look at the pointer finds it somewhere other than 0, 0.
    m_watch->SamplePointer();
    QCOMPARE(m_watch->LastPointer(), m_pointer);
}

void TestActivityWatch::cleanup()
{
    m_quit.reset();
    m_watch.reset();
}

void TestActivityWatch::Seconds(int count)
{
    for (int i = 0; i < count; ++i) {
        for (int sample = 0; sample < 4; ++sample)
            m_watch->SamplePointer();
        m_watch->Tick();
    }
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
        m_pointer += how == u"x" ? QPoint(1, 0) : QPoint(0, -1);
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
    QVERIFY(!timer5->isActive());

    m_watch->Start();
    QVERIFY(timer5->isActive());
    QVERIFY(sampler->isActive());

    // Real time once, to see both timers drive the watch.
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->Downtime() >= 1, 2500);
    m_pointer += QPoint(5, 5);
    QTRY_COMPARE_WITH_TIMEOUT(m_watch->LastPointer(), m_pointer, 1000);

    // While the option is off nothing needs the pointer.
    m_enabled = false;
    m_watch->Tick();
    QVERIFY(!sampler->isActive());
    QVERIFY(timer5->isActive());
    m_pointer += QPoint(5, 5); // moved while off: not a movement seen later
    m_enabled = true;
    m_watch->Tick();
    QVERIFY(sampler->isActive());
    QCOMPARE(m_watch->LastPointer(), m_pointer);

    m_watch->Stop();
    QVERIFY(!timer5->isActive());
    QVERIFY(!sampler->isActive());
    QCOMPARE(m_quit->count(), 0);
}

QTEST_GUILESS_MAIN(TestActivityWatch)
#include "tst_gui_activitywatch.moc"
