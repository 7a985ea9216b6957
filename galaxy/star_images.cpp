#include "galaxy/star_images.h"

#include <SDL_rotozoom.h>

#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/text_log.h"
#include "ui/pictures.h"

namespace {

constexpr int kStarImageCount = 10;

// Class text and picture name, in loading order; the last entry is also the
// picture of every class text that matches none of the others.
struct StarPicture { const char* starClass; const char* fileName; };
const StarPicture kStarPictures[kStarImageCount] = {
    {"M", "M"}, {"O", "O"}, {"K", "K"}, {"G", "G"}, {"F", "F"}, {"B", "B"}, {"A", "A"},
    {"White Drawf", "WhiteDrawf"}, {"Neutron Star", "NeutronStar"}, {"Black Hole", "BlackHole"},
};

SDL_Surface* fullImages[kStarImageCount];   // flight view pictures, null where missing
SDL_Surface* smallImages[kStarImageCount];  // half size, for the solar system view

int pictureIndex(const char* starClass) {
    if (!starClass) {
        logMessage("starclass is NULL");
        return 0;
    }
    for (int i = 0; i < kStarImageCount - 1; i++) {
        if (strcmp(starClass, kStarPictures[i].starClass) == 0) return i;
    }
    return kStarImageCount - 1;
}

}  // namespace

void loadStarImages() {
    for (int i = 0; i < kStarImageCount; i++) {
        // Loading twice (only tests do) must not keep the old pictures alive.
        SDL_FreeSurface(fullImages[i]);
        SDL_FreeSurface(smallImages[i]);
        fullImages[i] = smallImages[i] = nullptr;

        char path[64];
        dataPath(path, sizeof path, "Stars", kStarPictures[i].fileName, ".bmp");
        SDL_Surface* image = loadPicture(path, kMaxViewPictureSize, kMaxViewPictureSize);
        if (!image) {
            char text[kLogLineLength];
            snprintf(text, sizeof text, "Missing star picture %.60s", path);
            logDebug(text);
            continue;
        }
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, 0);
        fullImages[i] = image;
    }
    for (int i = 0; i < kStarImageCount; i++) {
        if (!fullImages[i]) continue;
        smallImages[i] = flattenedOnBlack(zoomSurface(fullImages[i], 0.5, 0.5, SMOOTHING_ON));
    }
}

SDL_Surface* starImage(const char* starClass) { return fullImages[pictureIndex(starClass)]; }

SDL_Surface* starImageSmall(const char* starClass) { return smallImages[pictureIndex(starClass)]; }
