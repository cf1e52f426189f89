/*
 * Builds the program's window from the tables in the layout header and answers its clicks and
 * timer ticks. The constructor creates the widgets first, then looks them up by object name to
 * fill the member pointers, and only then connects the signals and sets the starting state. A
 * click handler reads the text boxes, passes the text to the core, and shows either a warning or a
 * panel with the answer. The timer separately alternates the two frames of the clickable image.
 */
#include "ui/form1.h"

#include "platform/controls/caption_label.h"
#include "platform/controls/image_box.h"
#include "platform/controls/picture_panel.h"
#include "platform/controls/push_button.h"
#include "platform/controls/text_box.h"
#include "platform/desktop/client_area_clip.h"
#include "platform/desktop/fixed_size_keeper.h"
#include "platform/desktop/font_fit.h"
#include "platform/desktop/painted_palette.h"
#include "platform/desktop/title_bar_repaint.h"
#include "platform/toolkit.h"
#include "ui/layout.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>
#include <vector>

namespace {

QString qName(std::string_view name)
{
    // The length is passed because a string_view need not end in a zero.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString qText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QFont qFont(const ui::Font &font)
{
    QFont made;
    // Qt tries the families in order, so the second is used where the first is not installed.
    made.setFamilies({qText(font.face), qText(font.sameMetrics)});
    made.setPointSizeF(font.points);
    made.setWeight(font.weight);
    return platform::inWindowUnits(made);
}

// The class a control of each kind is built as, in the order of ui::Kind.
template <ui::Kind kind>
using BuiltAs = std::tuple_element_t<static_cast<std::size_t>(kind),
                                     std::tuple<platform::PicturePanel, platform::TextBox, platform::CaptionLabel,
                                                platform::PushButton, platform::ImageBox>>;

// Creates a control as the class of its kind, passing any extra arguments to the constructor after
// the parent. The object name set here is what child() and built() search for, so a control is out
// of their reach until this has run.
template <ui::Kind kind, class... Args>
BuiltAs<kind> *placed(const ui::Control &control, QWidget *parent, Args &&...args)
{
    // The parent owns the widget and deletes it, so no caller keeps it for deletion.
    auto *widget = new BuiltAs<kind>(parent, std::forward<Args>(args)...);
    widget->setObjectName(qName(control.name));
    widget->setGeometry(control.pixels());
    return widget;
}

// A control of the window by the name its row has, as the class of its kind:
// both are known when the program is built, so the control is there.
template <ui::ControlName name>
BuiltAs<name.row().kind> *child(const QWidget &window)
{
    // The search goes through all descendants, so a box inside a panel is found from the window
    // itself.
    return window.findChild<BuiltAs<name.row().kind> *>(qName(name.view()));
}

// A control that the tables name; layout.h checks each of those names.
QWidget *built(const QWidget &window, std::string_view name)
{
    return window.findChild<QWidget *>(qName(name));
}

void setColour(QWidget &widget, QPalette::ColorRole role, std::optional<QRgb> colour)
{
    // No colour in the table means the widget keeps the one it has.
    if (!colour)
        return;
    QPalette palette = widget.palette();
    // QColor ignores the alpha byte of a QRgb and makes the colour opaque, so table values such as
    // 0x800000 work without one.
    palette.setColor(role, QColor(*colour));
    widget.setPalette(palette);
}

void textBox(platform::TextBox &box, const ui::Settings &settings)
{
    // The layout sets no limit on the length; the toolkit's default would.
    box.setMaxLength(INT_MAX);
    setColour(box, QPalette::Base, settings.background);
    setColour(box, QPalette::Text, settings.text);
    const bool bordered = settings.border == ui::Border::Line;
    if (bordered) {
        // The choice boxes show a selection in the desktop's colour.
        QPalette colours = box.palette();
        // Each group is copied separately because the desktop may use another highlight for an
        // inactive window than for an active one.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, QPalette::Highlight, QGuiApplication::palette().color(group, QPalette::Highlight));
        box.setPalette(colours);
    }
    // The line border is a pixel above the text and one below it.
    constexpr int borderLines = 2;
    // The text gets the height left inside the border: txt1 is 270 twips or 18 pixels high, which
    // leaves 16, while the borderless Odai keeps all 18.
    platform::fitTypedLine(box, box.height() - (bordered ? borderLines : 0));
}

void label(platform::CaptionLabel &label, const ui::Settings &settings)
{
    // Without a font in the table the label keeps its own.
    if (settings.font)
        label.setFont(qFont(*settings.font));
    setColour(label, QPalette::WindowText, settings.text);
    label.setText(qText(settings.caption));
    if (settings.announced)
        label.setAnnouncedWhenShown(true);
}

void pushButton(QPushButton &button, const ui::Settings &settings)
{
    button.setText(qText(settings.caption));
    button.setAutoDefault(false);
    // StrongFocus lets the button take the focus by Tab and by click alike, whatever the
    // platform's default.
    button.setFocusPolicy(Qt::StrongFocus);
    platform::fitCaption(button);
}

} // namespace

namespace ui {

// CustomizeWindowHint turns off the default title bar hints, so just the title, system menu and
// close button are asked for, with no minimise or maximise button.
Form1::Form1(core::UniformSource &source)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , judge(source)
{
    // These three must run in this order: findControls() searches for widgets that buildControls()
    // creates, and the connections below use the pointers it stores.
    setUpWindow();
    buildControls();
    findControls();

    connect(imgJudge, &platform::ImageBox::clicked, this, &Form1::imgJudge_Click);
    connect(comBack, &QPushButton::clicked, this, &Form1::comBack_Click);
    connect(mCom1, &QPushButton::clicked, this, &Form1::mCom1_Click);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1.start(tick);

    Form1_Load();
    Odai->setFocus();
}

void Form1::setUpWindow()
{
    setObjectName(qName(ui::window.name));
    setWindowTitle(QString::fromUtf16(platform::title));
    // Frame 1 at every scale it is drawn for, so that the desktop picks its own.
    setWindowIcon(platform::Picture(QStringLiteral(":/assets/nupo1.ico")).icon());
    // The twips become a 327 x 317 pixel client area at (187, 141). The controls nupo1 and nupo2
    // start at 6180 / 15 = 412 pixels down, below its bottom edge, so they hold the frames without
    // being seen.
    setGeometry(ui::window.pixels());
    setFixedSize(ui::window.pixels().size());
    platform::yieldFixedSizeWhenMaximised(*this);
    platform::clipToClientArea(*this);
    platform::repaintTitleBarOnActivation(*this);
    setPalette(platform::paintedPalette());
    setAutoFillBackground(true);
}

void Form1::buildControls()
{
    // A parent has to exist before its children, since built() finds it among the widgets made so
    // far. The layout header checks at build time that the rows are in that order.
    for (const Control &control : ui::layout) {
        QWidget *parent = control.parent == ui::window.name ? this : built(*this, control.parent);
        build(control, parent);
    }
    for (const SpokenName &spoken : spokenNames) {
        QWidget *widget = built(*this, spoken.name);
        widget->setAccessibleName(qText(spoken.spoken));
        widget->setAccessibleDescription(qText(spoken.description));
    }
    // This comes last because it looks up every row's widget.
    applyStackingAndTabOrder();
}

void Form1::build(const Control &control, QWidget *parent)
{
    // A name without a row in the settings table, such as imgRed(0), gets empty settings.
    const Settings &settings = settingsOf(control.name);
    switch (control.kind) {
    case Kind::Panel:
        // The panel takes its picture in the constructor, so unlike an image it is given one
        // unconditionally.
        placed<Kind::Panel>(control, parent, *picture(settings.picture));
        return;
    case Kind::TextBox:
        textBox(*placed<Kind::TextBox>(control, parent, settings.border), settings);
        return;
    case Kind::Label:
        label(*placed<Kind::Label>(control, parent, settings.alignment), settings);
        return;
    case Kind::PushButton:
        pushButton(*placed<Kind::PushButton>(control, parent), settings);
        return;
    case Kind::Image:
        auto *image = placed<Kind::Image>(control, parent);
        // An empty name means the image starts with no picture from the table; imgJudge gets its
        // picture from the timer.
        if (!settings.picture.empty())
            image->setPicture(picture(settings.picture));
        return;
    }
}

const platform::Picture *Form1::picture(std::string_view resource)
{
    // The widgets are handed this address. A deque leaves its elements in place when it grows at
    // the end, whereas a vector could move them and leave the earlier pointers dangling.
    return &pictures.emplace_back(qName(resource));
}

void Form1::findControls()
{
    Kekka = child<"Kekka">(*this);
    mKekka = child<"mKekka">(*this);
    Odai = child<"Odai">(*this);
    txt = {child<"txt1">(*this), child<"txt2">(*this), child<"txt3">(*this), child<"txt4">(*this),
           child<"txt5">(*this), child<"txt6">(*this), child<"txt7">(*this)};
    imgJudge = child<"imgJudge">(*this);
    // Needs Odai to be set already; it stands until the first verdict replaces it.
    returnFocus = Odai;
    lblKekka = child<"lblKekka">(*this);
    comBack = child<"comBack">(*this);
    mTxt1 = child<"mTxt1">(*this);
    mTxt2 = child<"mTxt2">(*this);
    mCom1 = child<"mCom1">(*this);
    mLbl1 = child<"mLbl1">(*this);
    mLbl2 = child<"mLbl2">(*this);
    nupo1 = child<"nupo1">(*this);
    nupo2 = child<"nupo2">(*this);
}

void Form1::applyStackingAndTabOrder()
{
    std::vector<const Control *> controls;
    for (const Control &control : ui::layout)
        controls.push_back(&control);

    // Highest z first, so that the last widget raised is the one with z 0 and ends on top. raise()
    // moves a widget only among its siblings, so sorting all parents' controls together does no
    // harm. Kekka (2) is raised after Main (3) and so covers it.
    std::ranges::sort(controls, [](const Control *a, const Control *b) { return a->z > b->z; });
    for (const Control *control : controls)
        built(*this, control->name)->raise();

    // Controls without a tab index, the images, drop out of the chain; the stacking above still
    // needed them.
    std::erase_if(controls, [](const Control *c) { return c->tabIndex == noTabIndex; });
    std::ranges::sort(controls, {}, &Control::tabIndex);
    // Each call puts one control after the one before it, so the pairs must be linked in ascending
    // order. The indices run across the whole window: txt7 (7) is followed by Main (8), then Kekka
    // (9).
    for (std::size_t i = 1; i < controls.size(); ++i)
        setTabOrder(built(*this, controls[i - 1]->name), built(*this, controls[i]->name));
}

core::Entries Form1::entries() const
{
    core::Entries entries{platform::text(*Odai), {}};
    // Choice i comes from box i, and empty boxes are passed on as they are.
    for (std::size_t i = 0; i < txt.size(); ++i)
        entries.choices[i] = platform::text(*txt[i]);
    return entries;
}

void Form1::Form1_Load()
{
    // Kekka shares its corner with Main and is stacked above it, so it would cover the input boxes
    // if it were visible at the start.
    platform::setPanelVisible(*Kekka, false);
}

void Form1::imgJudge_Click()
{
    const core::Outcome outcome = core::decide(entries(), judge);
    // A warning ends the click here, so the result panel and the remembered focus stay as they
    // were.
    if (outcome.kind == core::OutcomeKind::Warning) {
        platform::showWarning(*this, outcome.text, outcome.quotes);
        return;
    }
    // Read before the panel is shown, while the focus is still where the user was typing.
    returnFocus = focusedInputBox();
    // The caption is set before the panel appears because this label is announced when it comes
    // into view, and the new verdict should be what is read.
    platform::setCaption(*lblKekka, outcome.text, outcome.quotes);
    platform::setPanelVisible(*Kekka, true);
}

void Form1::comBack_Click()
{
    // Set before the panel hides, which would otherwise hand the focus on
    // along the Tab order, to the unseen hand-raising panel.
    platform::giveFocus(*returnFocus);
    platform::setPanelVisible(*Kekka, false);
}

QLineEdit *Form1::focusedInputBox() const
{
    const auto focused = std::ranges::find(txt, platform::focusedControl(*this));
    // When the focus is on anything but a choice box, or nowhere, Odai is the answer, so the
    // result is never null.
    return focused != txt.end() ? *focused : Odai;
}

void Form1::mCom1_Click()
{
    const core::Text first = platform::text(*mTxt1);
    const core::Text second = platform::text(*mTxt2);
    // Both texts are checked before anything changes; on a warning the panel and its captions keep
    // their state.
    if (const auto warning = core::handRaisingWarning(first, second)) {
        platform::showWarning(*this, *warning);
        return;
    }
    platform::setPanelVisible(*mKekka, true);
    platform::setCaption(*mLbl1, first);
    platform::setCaption(*mLbl2, second);
}

void Form1::Timer1_Timer()
{
    // The picture on show is itself the state, so no frame counter is kept. Anything other than
    // nupo1's picture leads to nupo1, and nupo1's leads to nupo2, so the frames alternate once a
    // second.
    const bool showsFrame1 = platform::handle(platform::picture(*imgJudge)) == platform::handle(platform::picture(*nupo1));
    platform::setPicture(*imgJudge, platform::picture(showsFrame1 ? *nupo2 : *nupo1));
}

} // namespace ui
