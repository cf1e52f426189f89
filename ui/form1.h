#pragma once

// The window builds every panel and control once from the layout table in
// layout.h and wires the five events to its handlers. Each handler reads the
// inputs through the toolkit operations in platform/, lets the core decide,
// and applies the outcome through the same operations.

#include "judgement.h"
#include "pictures/picture.h"
#include "random/clock_seeded_generator.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace platform {
class CaptionLabel;
class ImageBox;
class PicturePanel;
} // namespace platform

namespace ui {

class Form1 final : public QWidget {
    Q_OBJECT

public:
    Form1();
    explicit Form1(core::UniformSource &source);

private:
    void Form1_Load();
    void imgJudge_Click();
    void comBack_Click();
    void mCom1_Click();
    void Timer1_Timer();

    template <class Widget, class... Args>
    Widget *place(std::string_view name, Args &&...args);
    QLineEdit *textBox(std::string_view name, bool bordered);
    platform::CaptionLabel *label(std::string_view name, Qt::Alignment alignment, const QFont &font,
                                  const QColor &colour, const QString &caption);
    QPushButton *pushButton(std::string_view name, const QString &caption);
    void applyStackingAndTabOrder();
    core::Entries entries() const;
    QLineEdit *focusedInputBox() const;

    platform::ClockSeededGenerator clockSeededGenerator;
    core::Judge judge;

    // Each holder has a picture object of its own.
    platform::Picture mainPicture{QStringLiteral(":/assets/main.bmp")};
    platform::Picture kekkaPicture{QStringLiteral(":/assets/kekka.bmp")};
    platform::Picture picture1Picture{QStringLiteral(":/assets/picture1.bmp")};
    platform::Picture mKekkaPicture{QStringLiteral(":/assets/mkekka.bmp")};
    platform::Picture frame1{QStringLiteral(":/assets/nupo1.ico")};
    platform::Picture frame2{QStringLiteral(":/assets/nupo2.ico")};

    platform::PicturePanel *Main;
    platform::PicturePanel *Kekka;
    platform::PicturePanel *Picture1;
    platform::PicturePanel *mKekka;

    QLineEdit *Odai;
    std::array<QLineEdit *, core::choiceBoxCount> txt;
    platform::ImageBox *imgJudge;
    // The input box that gets the focus back when the result panel hides;
    // the topic box until a verdict has shown.
    QLineEdit *returnFocus;

    platform::CaptionLabel *lblKekka;
    QPushButton *comBack;

    QLineEdit *mTxt1;
    QLineEdit *mTxt2;
    QPushButton *mCom1;
    platform::CaptionLabel *mLbl1;
    platform::CaptionLabel *mLbl2;
    std::array<platform::ImageBox *, 7> imgRed;
    std::array<platform::ImageBox *, 7> imgWh;

    platform::ImageBox *nupo1;
    platform::ImageBox *nupo2;
    QTimer Timer1{this};
};

} // namespace ui
