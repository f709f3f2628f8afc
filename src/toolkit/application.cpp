#include "toolkit/application.h"

#include "toolkit/colour_scheme.h"
#include "toolkit/combo_box_accessible.h"
#include "toolkit/focus_ring.h"
#include "toolkit/grid_accessible.h"
#include "toolkit/messages.h"
#include "toolkit/program_style.h"
#include "toolkit/user_action.h"

#include <QEnterEvent>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <optional>

namespace lumetra {

namespace {

constexpr char hintProperty[] = "lumetraHint";

// The names the desktop's theme goes by: the widget style's and the GTK
// theme's, where a high-contrast theme says what it is.
QString desktopThemeName(const ProgramStyle& style) {
    return style.baseStyle()->name() + QLatin1Char(' ') + qEnvironmentVariable("GTK_THEME");
}

// The next widget outwards within the same window, or nullptr at the window.
QWidget* enclosing(const QWidget* widget) {
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

// widget and its parents up to its window, innermost first.
QList<QWidget*> ancestry(QWidget* widget) {
    QList<QWidget*> chain;
    for (QWidget* w = widget; w != nullptr; w = enclosing(w))
        chain.append(w);
    return chain;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Lumetra"));
    // The program ends when its main window closes, never because a message
    // box closed while no other window of the program was visible (the main
    // window hides while the street window is open).
    setQuitOnLastWindowClosed(false);
    auto* programStyle = new ProgramStyle;
    setStyle(programStyle);
    // The desktop's palette, as the platform's theme and the style give it,
    // decides whose colours the windows are drawn in.
    setColourScheme(colourSchemeFor(palette(), desktopThemeName(*programStyle)));
    // The program speaks Italian whatever the user's locale, Qt's own texts
    // too (context menus, the print dialog). Without Qt's Italian
    // translations installed those stay in English.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    connect(this, &QGuiApplication::applicationStateChanged, this, &Application::onStateChanged);
    FocusRing::followFocus();
    GridAccessible::install();
    ComboBoxAccessible::install();
}

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    QPointer<QWidget> pointerTarget;
    if ((type == QEvent::Enter || type == QEvent::Leave) && receiver->isWidgetType())
        pointerTarget = static_cast<QWidget*>(receiver);

    // A keystroke or a click is one user action, whichever handlers it sets
    // off on its way.
    std::optional<UserAction> action;
    if (event->isInputEvent())
        action.emplace();
    bool handled = true;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // Every handler the program owns reports its own errors
        // (toolkit/user_action.h): one that got this far has unwound through
        // Qt's code, which is not made for it.
        std::fprintf(stderr, "lumetra: an error escaped its handler: %s\n", error.what());
        reportError(QString::fromUtf8(error.what()));
    }
    // After the delivery, so that a window's own enter and leave handling has
    // run before the hint text changes.
    if (pointerTarget)
        trackPointer(pointerTarget, type);
    return handled;
}

void Application::setOnActivate(std::function<void()> handler) {
    onActivate_ = std::move(handler);
}

// Qt reports the new state before the focus is back on the window's focused
// control, so the handler runs from the event loop, after the focus events.
void Application::onStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive)
        return;
    activationPending_ = true;
    QMetaObject::invokeMethod(this, &Application::deliverActivation, Qt::QueuedConnection);
}

void Application::deliverActivation() {
    if (!activationPending_)
        return;
    activationPending_ = false;
    if (const auto handler = onActivate_)
        handler();
}

void Application::deactivate() {
    if (QWidget* window = activeWindow())
        deactivatedWindow_ = window;
    setActiveWindow(nullptr);
}

void Application::activate() {
    if (deactivatedWindow_)
        setActiveWindow(deactivatedWindow_);
    deactivatedWindow_ = nullptr;
    activationPending_ = true;
    deliverActivation();
}

void Application::activateAtOnce(QWidget* window) {
    setActiveWindow(window);
}

void Application::setOnHint(std::function<void()> handler) {
    onHint_ = std::move(handler);
}

QString Application::hint() const {
    return hint_;
}

// Qt sends the Leave events of one pointer move innermost first, then the
// Enter events outermost first; the widget under the pointer is the last one
// entered, or the parent of the last one left.
void Application::trackPointer(QWidget* widget, QEvent::Type type) {
    if (type == QEvent::Enter) {
        pointerWidget_ = widget;
    } else if (widget == pointerWidget_ || widget->isAncestorOf(pointerWidget_)) {
        pointerWidget_ = widget->isWindow() ? nullptr : widget->parentWidget();
    }
    scheduleHintUpdate();
}

// One pointer move gives several Leave and Enter events; the hint text changes
// once, when they have all been delivered.
void Application::scheduleHintUpdate() {
    if (hintUpdatePending_)
        return;
    hintUpdatePending_ = true;
    QMetaObject::invokeMethod(this, &Application::deliverPendingHint, Qt::QueuedConnection);
}

void Application::deliverPendingHint() {
    if (hintUpdatePending_)
        refreshHint();
}

void Application::refreshHint() {
    hintUpdatePending_ = false;
    const QString text = hintOf(pointerWidget_);
    if (text == hint_)
        return;
    hint_ = text;
    if (const auto handler = onHint_)
        handler();
}

void Application::hover(QWidget* target) {
    const QList<QWidget*> from = ancestry(pointerWidget_);
    const QList<QWidget*> to = ancestry(target);
    for (QWidget* widget : from) {
        if (to.contains(widget))
            continue;
        widget->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        sendEvent(widget, &leave);
    }
    const QPointF global =
        target ? QPointF(target->mapToGlobal(target->rect().center())) : QPointF();
    // Outermost first.
    for (qsizetype i = to.size() - 1; i >= 0; --i) {
        QWidget* widget = to[i];
        if (from.contains(widget))
            continue;
        widget->setAttribute(Qt::WA_UnderMouse, true);
        QEnterEvent enter(widget->mapFromGlobal(global), widget->window()->mapFromGlobal(global),
                          global);
        sendEvent(widget, &enter);
    }
    refreshHint();
}

void setHint(QWidget* widget, const QString& text) {
    widget->setProperty(hintProperty, text);
    // What the hint line says is also the control's tooltip and what
    // assistive technology reads as its description.
    widget->setToolTip(text);
    widget->setAccessibleDescription(text);
    if (Application* app = Application::instance())
        app->scheduleHintUpdate();
}

QString hintOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = enclosing(w)) {
        QString text = w->property(hintProperty).toString();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace lumetra
