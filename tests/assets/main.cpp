/*
 * Runs two test objects in turn and exits with their summed failures, zero when both pass.
 */
#include "tests/assets/baked_pictures_test.h"
#include "tests/assets/shown_pictures_test.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    // Constructed first, because Qt allows no widget before it exists.
    QApplication app(argc, argv);
    BakedPicturesTest baked;
    ShownPicturesTest shown;
    int failed = QTest::qExec(&baked, argc, argv);
    failed += QTest::qExec(&shown, argc, argv);
    return failed;
}
