// Temporary until the video module publishes its window size.
#include <SFML/Window/VideoMode.hpp>

#include "core/engine.h"

longo video_pegarLargura() {
    return (longo)sf::VideoMode::getDesktopMode().width;
}
longo video_pegarAltura() {
    return (longo)sf::VideoMode::getDesktopMode().height;
}
