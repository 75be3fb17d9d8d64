// game --gallery DIR: a picture of every screen and of three levels, each taken by its own headless
// run of this program from a fresh save folder, so no picture sees another's progress.
#pragma once

#include <string>
#include <vector>

struct GalleryShot {
    std::string name;              // the picture is DIR/name.png
    std::vector<std::string> args; // the run's arguments beside --headless, --data-dir and --screenshot
    // Saved whole numbers ("keys=3") written into the fresh save folder first, with the save tool.
    std::vector<std::string> saved = {};
    // A bot run recorded first ("--autoplay", "1"); the picture's run replays it, so the screen
    // that follows the bot's last frame shows (`args` add frames and taps after the recording).
    std::vector<std::string> played = {};
};

namespace Gallery {

// Every picture the gallery takes, in order.
const std::vector<GalleryShot>& Shots();

// Takes every picture into `dir` with the program at `self`; prints one line a picture. Returns the
// program's exit status: 0 when every picture was written, 1 otherwise.
int Run(const std::string& self, const std::string& dir, const std::string& contentDir);

} // namespace Gallery
