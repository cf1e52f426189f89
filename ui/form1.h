#pragma once

// The window builds every panel and control once from the tables in
// layout.h, each by its kind, and wires the five events to its handlers. Each
// handler reads the inputs through the toolkit operations in platform/, lets
// the core decide, and applies the outcome through the same operations.

#include "core/judgement.h"
#include "platform/pictures/picture.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <deque>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace platform {
class CaptionLabel;
class ImageBox;
class PicturePanel;
} // namespace platform

namespace ui {

struct Control;

class Form1 final : public QWidget {
    Q_OBJECT

public:
    // The source draws every choice; it must outlive the window.
    explicit Form1(core::UniformSource &source);

private:
    void Form1_Load();
    void imgJudge_Click();
    void comBack_Click();
    void mCom1_Click();
    void Timer1_Timer();

    void setUpWindow();
    void buildControls();
    void build(const Control &control, QWidget *parent);
    const platform::Picture *picture(std::string_view resource);
    void findControls();
    void applyStackingAndTabOrder();
    core::Entries entries() const;
    QLineEdit *focusedInputBox() const;

    core::Judge judge;
    // Each holder has a picture object of its own.
    std::deque<platform::Picture> pictures;

    platform::PicturePanel *Kekka;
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

    platform::ImageBox *nupo1;
    platform::ImageBox *nupo2;
    QTimer Timer1{this};
};

} // namespace ui
