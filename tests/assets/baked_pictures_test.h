#pragma once

#include <QObject>
#include <QTemporaryDir>

// The baked files as files: their format and palettes, that the sources bake
// to them, and what the pictures show where the controls and flags go.
class BakedPicturesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fileFormat_data();
    void fileFormat();
    void edgesMixTheirTwoColours_data();
    void edgesMixTheirTwoColours();
    void bakesAreTheProgramsPicturesAndNoMore();
    void windowsFileIconIsFrame1();
    void committedFileIsWhatItsSourceBakesTo_data();
    void committedFileIsWhatItsSourceBakesTo();

    void controlLiesOnItsField_data();
    void controlLiesOnItsField();
    void largestColoursTakeTheirShare_data();
    void largestColoursTakeTheirShare();
    void flagsAreWhereTheFrameHoldsThem_data();
    void flagsAreWhereTheFrameHoldsThem();
    void frame2MovesHeadAndLegsButNotTheBody();
    void outlinesMeetAlongAnEdge_data();
    void outlinesMeetAlongAnEdge();

private:
    QTemporaryDir baked;
    QString bakeLog;
};
