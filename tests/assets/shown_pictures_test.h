/*
 * Qt Test runs the private slots as tests, one with a _data partner once for each row that partner
 * adds, while a single generator lives as long as the test object.
 */
#pragma once

#include "platform/random/clock_seeded_generator.h"

#include <QObject>

// The pictures as the running window shows them.
class ShownPicturesTest final : public QObject {
    Q_OBJECT

private slots:
    void backgroundLiesUnscaledAtItsPanelsCorner_data();
    void backgroundLiesUnscaledAtItsPanelsCorner();
    void windowIconIsFrame1();
    void pictureIsMadeForTheRatioAskedFor_data();
    void pictureIsMadeForTheRatioAskedFor();
    void mascotShowsTheSquareThroughItsTransparentPixels_data();
    void mascotShowsTheSquareThroughItsTransparentPixels();

private:
    platform::ClockSeededGenerator generator;
};
