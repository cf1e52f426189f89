#pragma once

#include <QObject>

// The 1x bakes' own decoder against the toolkit's reader, and against files
// that do not hold together.
class FourBitImageTest final : public QObject {
    Q_OBJECT

private slots:
    void givesTheReadersPixels_data();
    void givesTheReadersPixels();
    void rejectsMalformedFile_data();
    void rejectsMalformedFile();
    void rejectsEveryTruncation_data();
    void rejectsEveryTruncation();
};
