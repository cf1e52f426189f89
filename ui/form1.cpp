#include "form1.h"

#include "controls/caption_label.h"
#include "controls/image_box.h"
#include "controls/picture_panel.h"
#include "controls/text_box.h"
#include "desktop/client_area_clip.h"
#include "desktop/fixed_size_keeper.h"
#include "desktop/font_fit.h"
#include "desktop/painted_palette.h"
#include "layout.h"
#include "toolkit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

QString qName(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString indexed(std::string_view array, std::size_t index)
{
    return qName(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The face the layout names first, then a free face with the same metrics.
QFont layoutFont(const QStringList &families, qreal points, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return platform::inWindowUnits(font);
}

// What a screen reader calls the controls that no caption of their own names,
// and the painted instructions it reads with them, which are pixels otherwise.
// The arrow painted before コレ points at the mascot, so its description drops it.
struct SpokenName {
    std::string_view control;
    const char16_t *name;
    const char16_t *description = u"";
};
constexpr SpokenName spokenNames[] = {
    {"Main", u"入力画面", u"Can't decide? Let me pick!"},
    {"Kekka", u"結果画面"},
    {"Picture1", u"挙手の入力画面"},
    {"mKekka", u"挙手の結果画面"},
    {"Odai", u"お題", u"今日のお題は"},
    {"txt1", u"選択肢1"},
    {"txt2", u"選択肢2"},
    {"txt3", u"選択肢3"},
    {"txt4", u"選択肢4"},
    {"txt5", u"選択肢5"},
    {"txt6", u"選択肢6"},
    {"txt7", u"選択肢7"},
    {"imgJudge", u"ヌポに決めてもらう", u"お題と決めたいことを入力したら、コレを押してね。"},
    {"mTxt1", u"挙手の案1"},
    {"mTxt2", u"挙手の案2"},
};

} // namespace

namespace ui {

Form1::Form1()
    : Form1(clockSeededGenerator)
{
}

Form1::Form1(core::UniformSource &source)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , judge(source)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf16(platform::title));
    setWindowIcon(platform::Picture(QStringLiteral(":/assets/icon.ico")).icon());
    setGeometry(ui::window.pixels());
    setFixedSize(ui::window.pixels().size());
    platform::yieldFixedSizeWhenMaximised(*this);
    platform::clipToClientArea(*this);
    setPalette(platform::paintedPalette());
    setAutoFillBackground(true);

    Main = place<platform::PicturePanel>("Main", mainPicture);
    Kekka = place<platform::PicturePanel>("Kekka", kekkaPicture);
    Picture1 = place<platform::PicturePanel>("Picture1", picture1Picture);
    mKekka = place<platform::PicturePanel>("mKekka", mKekkaPicture);
    nupo1 = place<platform::ImageBox>("nupo1");
    nupo2 = place<platform::ImageBox>("nupo2");
    nupo1->setPicture(&frame1);
    nupo2->setPicture(&frame2);

    Odai = textBox("Odai", false);
    returnFocus = Odai;
    for (std::size_t i = 0; i < txt.size(); ++i)
        txt[i] = textBox("txt" + std::to_string(i + 1), true);
    imgJudge = place<platform::ImageBox>("imgJudge");

    const QFont verdictFont = layoutFont({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}, 15.75,
                                         QFont::Bold);
    lblKekka = label("lblKekka", Qt::AlignHCenter, verdictFont, QColor(0x80, 0x00, 0x00), QString());
    lblKekka->setAnnouncedWhenShown(true);
    comBack = pushButton("comBack", QStringLiteral("もういちど"));

    mTxt1 = textBox("mTxt1", false);
    QPalette blackOnWhite = mTxt1->palette();
    blackOnWhite.setColor(QPalette::Base, Qt::white);
    blackOnWhite.setColor(QPalette::Text, Qt::black);
    mTxt1->setPalette(blackOnWhite);
    mTxt2 = textBox("mTxt2", false);
    mCom1 = pushButton("mCom1", QStringLiteral("どちらかに手をあげて"));

    const QFont optionFont = layoutFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}, 14.25,
                                        QFont::Normal);
    mLbl1 = label("mLbl1", Qt::AlignLeft, optionFont, Qt::white, QStringLiteral("さんせい"));
    mLbl2 = label("mLbl2", Qt::AlignLeft, optionFont, Qt::white, QStringLiteral("はんたい"));
    for (std::size_t i = 0; i < imgRed.size(); ++i) {
        imgRed[i] = place<platform::ImageBox>(indexed("imgRed", i).toStdString());
        imgWh[i] = place<platform::ImageBox>(indexed("imgWh", i).toStdString());
    }

    applyStackingAndTabOrder();
    for (const SpokenName &spoken : spokenNames) {
        auto *widget = findChild<QWidget *>(qName(spoken.control));
        widget->setAccessibleName(QString::fromUtf16(spoken.name));
        widget->setAccessibleDescription(QString::fromUtf16(spoken.description));
    }

    connect(imgJudge, &platform::ImageBox::clicked, this, &Form1::imgJudge_Click);
    connect(comBack, &QPushButton::clicked, this, &Form1::comBack_Click);
    connect(mCom1, &QPushButton::clicked, this, &Form1::mCom1_Click);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1.start(1000);

    Form1_Load();
    Odai->setFocus();
}

template <class Widget, class... Args>
Widget *Form1::place(std::string_view name, Args &&...args)
{
    const Control &control = ui::control(name);
    QWidget *parent = control.parent == ui::window.name ? this : findChild<QWidget *>(qName(control.parent));
    auto *widget = new Widget(parent, std::forward<Args>(args)...);
    widget->setObjectName(qName(control.name));
    widget->setGeometry(control.pixels());
    return widget;
}

QLineEdit *Form1::textBox(std::string_view name, bool bordered)
{
    auto *box = place<platform::TextBox>(name, bordered ? platform::TextBox::Border::Line : platform::TextBox::Border::None);
    // The layout sets no limit on the length; the toolkit's default would.
    box->setMaxLength(INT_MAX);
    if (bordered) {
        // The choice boxes show a selection in the desktop's colour.
        QPalette colours = box->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, QPalette::Highlight, QGuiApplication::palette().color(group, QPalette::Highlight));
        box->setPalette(colours);
    }
    platform::fitTypedLine(*box, box->height() - (bordered ? 2 : 0));
    return box;
}

platform::CaptionLabel *Form1::label(std::string_view name, Qt::Alignment alignment, const QFont &font,
                                     const QColor &colour, const QString &caption)
{
    auto *label = place<platform::CaptionLabel>(name, alignment);
    label->setFont(font);
    QPalette textColour = label->palette();
    textColour.setColor(QPalette::WindowText, colour);
    label->setPalette(textColour);
    label->setText(caption);
    return label;
}

QPushButton *Form1::pushButton(std::string_view name, const QString &caption)
{
    auto *button = place<QPushButton>(name);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    platform::fitCaption(*button);
    return button;
}

void Form1::applyStackingAndTabOrder()
{
    std::vector<const Control *> controls;
    for (const Control &control : ui::layout)
        controls.push_back(&control);

    std::ranges::sort(controls, [](const Control *a, const Control *b) { return a->z > b->z; });
    for (const Control *control : controls)
        findChild<QWidget *>(qName(control->name))->raise();

    std::erase_if(controls, [](const Control *c) { return c->tabIndex == noTabIndex; });
    std::ranges::sort(controls, {}, &Control::tabIndex);
    for (std::size_t i = 1; i < controls.size(); ++i)
        setTabOrder(findChild<QWidget *>(qName(controls[i - 1]->name)), findChild<QWidget *>(qName(controls[i]->name)));
}

core::Entries Form1::entries() const
{
    core::Entries entries{platform::text(*Odai), {}};
    for (std::size_t i = 0; i < txt.size(); ++i)
        entries.choices[i] = platform::text(*txt[i]);
    return entries;
}

void Form1::Form1_Load()
{
    platform::setPanelVisible(*Kekka, false);
}

void Form1::imgJudge_Click()
{
    const core::Outcome outcome = core::decide(entries(), judge);
    if (outcome.kind == core::OutcomeKind::Warning) {
        platform::showWarning(*this, outcome.text);
        return;
    }
    returnFocus = focusedInputBox();
    platform::setCaption(*lblKekka, outcome.text);
    platform::setPanelVisible(*Kekka, true);
}

void Form1::comBack_Click()
{
    // Set before the panel hides, which would otherwise hand the focus on
    // along the Tab order, to the unseen hand-raising panel.
    returnFocus->setFocus(Qt::OtherFocusReason);
    platform::setPanelVisible(*Kekka, false);
}

QLineEdit *Form1::focusedInputBox() const
{
    const auto focused = std::ranges::find(txt, focusWidget());
    return focused != txt.end() ? *focused : Odai;
}

void Form1::mCom1_Click()
{
    const core::Text first = platform::text(*mTxt1);
    const core::Text second = platform::text(*mTxt2);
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
    const bool showsFrame1 = platform::handle(platform::picture(*imgJudge)) == platform::handle(platform::picture(*nupo1));
    platform::setPicture(*imgJudge, platform::picture(showsFrame1 ? *nupo2 : *nupo1));
}

} // namespace ui
