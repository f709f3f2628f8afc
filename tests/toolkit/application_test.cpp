#include "common/io_error.h"
#include "support/message_recorder.h"
#include "support/qt_print.h"
#include "toolkit/application.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using lumetra::Application;
using lumetra::MessageIcon;

// Fails on a data file while handling its first event type, after doing part
// of its work; counts the second event type.
class FailingReader : public QObject {
public:
    static constexpr QEvent::Type failing = QEvent::User;
    static constexpr QEvent::Type counted = static_cast<QEvent::Type>(QEvent::User + 1);

    int rowsFilled = 0;
    int counts = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == counted) {
            ++counts;
            return true;
        }
        if (event->type() != failing)
            return QObject::event(event);
        ++rowsFilled;
        throw lumetra::IoError("localita.loc", "record 9 oltre la fine del file");
    }
};

TEST(ApplicationErrorTest, AnErrorEndsTheEventAndIsReported) {
    MessageRecorder recorder;
    FailingReader reader;
    QEvent sent(FailingReader::failing);
    QCoreApplication::sendEvent(&reader, &sent);
    QCoreApplication::postEvent(&reader, new QEvent(FailingReader::failing));
    QCoreApplication::postEvent(&reader, new QEvent(FailingReader::counted));
    QCoreApplication::sendPostedEvents(&reader);

    const MessageRecorder::Message report{
        "Lumetra",
        QString("Errore di I/O su localita.loc: record 9 oltre la fine del file\r") +
            lumetra::IoErrorRemedy,
        MessageIcon::Stop};
    EXPECT_EQ(recorder.messages, (QList<MessageRecorder::Message>{report, report}));
    EXPECT_EQ(reader.rowsFilled, 2);
    EXPECT_EQ(reader.counts, 1);
}

// A window (no hint) holding panel A (hint "Alfa") with a child C (no hint),
// and a control B (hint "Beta"). The log receives the Enter and Leave events
// and the hint event, in order.
class HintTest : public ::testing::Test {
public:
    HintTest() {
        window.setObjectName("window");
        a->setObjectName("A");
        b->setObjectName("B");
        c->setObjectName("C");
        lumetra::setHint(a, "Alfa");
        lumetra::setHint(b, "Beta");
        a->setMinimumSize(100, 60);
        c->setGeometry(20, 20, 40, 20);
        b->setMinimumSize(100, 30);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        for (QWidget* w : {&window, a, b, c})
            w->installEventFilter(&logger);
        app->hover(nullptr);
        app->setOnHint([this] { log << "hint " + app->hint(); });
    }

    ~HintTest() override { app->setOnHint({}); }

    struct Logger : QObject {
        explicit Logger(QStringList& into) : log(into) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
                log << (event->type() == QEvent::Enter ? "enter " : "leave ") +
                           watched->objectName();
            return false;
        }
        QStringList& log;
    };

    Application* app = Application::instance();
    QStringList log;
    Logger logger{log};
    QWidget window;
    QWidget* a = new QWidget(&window);
    QWidget* b = new QLineEdit(&window);
    QWidget* c = new QWidget(a);
};

// Steps of the pointer from outside onto C, A, C, B and out again, with the
// events each step must give.
void followPointerSteps(HintTest& test, const std::function<void(QWidget*)>& moveTo) {
    struct Step {
        QWidget* target;
        QString hint;
        QStringList log;
    };
    const Step steps[] = {
        {test.c, "Alfa", {"enter window", "enter A", "enter C", "hint Alfa"}},
        {test.a, "Alfa", {"leave C"}},
        {test.c, "Alfa", {"enter C"}},
        {test.b, "Beta", {"leave C", "leave A", "enter B", "hint Beta"}},
        {nullptr, "", {"leave B", "leave window", "hint "}},
    };
    for (const Step& step : steps) {
        const QString to = step.target ? step.target->objectName() : QStringLiteral("outside");
        test.log.clear();
        moveTo(step.target);
        EXPECT_EQ(test.app->hint(), step.hint) << "to " << to.toStdString();
        EXPECT_EQ(test.log, step.log) << "to " << to.toStdString();
    }
}

TEST_F(HintTest, HoveringSendsThePointerEventsThenChangesTheHint) {
    window.show();
    followPointerSteps(*this, [this](QWidget* target) { app->hover(target); });
}

TEST_F(HintTest, TheRealPointerGivesTheSameEventsAndHints) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    followPointerSteps(*this, [this](QWidget* target) {
        // A point of A outside C, or the centre of the other widgets.
        const QPoint local = target == a ? QPoint(2, 2)
                             : target    ? target->rect().center()
                                         : QPoint();
        QCursor::setPos(target ? target->mapToGlobal(local) : window.mapToGlobal(QPoint(-50, -50)));
        QCoreApplication::processEvents();    // the pointer move
        QCoreApplication::sendPostedEvents(); // the hint change that follows it
    });
}

TEST_F(HintTest, ChangingTheHintUnderThePointerChangesTheHintText) {
    app->hover(c);
    lumetra::setHint(a, "Alfa due");
    QCoreApplication::processEvents();
    EXPECT_EQ(app->hint(), "Alfa due");
    EXPECT_EQ(lumetra::hintOf(c), "Alfa due");
    EXPECT_EQ(lumetra::hintOf(&window), "");
}

// Switching to another application and back with the focus on the second of
// two line edits.
TEST(ApplicationActivationTest, SwitchingAwayAndBackMovesTheFocusLikeARealSwitch) {
    Application* app = Application::instance();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    auto* focused = new QLineEdit;
    layout->addWidget(focused);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused->setFocus();

    QStringList log;
    struct FocusLogger : QObject {
        explicit FocusLogger(QStringList& into) : log(into) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                log << QStringLiteral("%1 reason %2")
                           .arg(event->type() == QEvent::FocusIn ? "in" : "out")
                           .arg(static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        QStringList& log;
    } logger(log);
    focused->installEventFilter(&logger);
    app->setOnActivate(
        [&] { log << QStringLiteral("activate, focused %1").arg(focused->hasFocus()); });

    app->deactivate();
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(window.isActiveWindow());
    app->activate();
    EXPECT_TRUE(window.isActiveWindow());
    QCoreApplication::processEvents();
    app->setOnActivate({});

    const QString reason = QString::number(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(log,
              (QStringList{"out reason " + reason, "in reason " + reason, "activate, focused 1"}));
}

} // namespace

namespace {

// Qt's own texts are Italian whatever the locale the program starts in: the
// standard context menu of an edit box, as a right click shows it.
TEST(ApplicationTest, QtsOwnTextsAreItalian) {
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text().section('\t', 0, 0);
    EXPECT_EQ(texts, (QStringList{"Ann&ulla", "&Rifai", "", "&Taglia", "&Copia", "&Incolla",
                                  "Elimina", "", "Seleziona tutto"}));
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
}

} // namespace
