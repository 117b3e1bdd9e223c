// The layout file: where the shown buttons, toggles and tappable objects are on screen, in
// window points, so that scripts driving the game (xdotool) can find what to click.
#include <cstdio>
#include <fstream>

#include "app/native/NativeAppImpl.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace vantorum {
namespace {

// Each record of the layout file is one line with the label last, so blanks in a label do no harm
// but a line break would split the record.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

}  // namespace

// Rebuilds the whole layout and swaps it in by rename, so a script reading the file finds the
// previous layout or the new one, not a half-written one. Without a scene the previous file stays.
void NativeApp::Impl::writeLayout() {
    Scene* scene = runtime->scene();
    if (scene == nullptr) return;
    // Scales from framebuffer pixels to window points: a 540-point window on a 1080-pixel
    // framebuffer gives 0.5, so x 300 is written as 150. The fallback of 1 avoids dividing by
    // zero.
    const float toWinX = fbWidth > 0 ? static_cast<float>(winWidth) / fbWidth : 1.0f;
    const float toWinY = fbHeight > 0 ? static_cast<float>(winHeight) / fbHeight : 1.0f;
    const float W = platform.screenWidth, H = platform.screenHeight;
    // Beside the target, hence on the same file system, which rename needs.
    const std::string tmp = options.layoutFile + ".tmp";
    {
        // The enclosing block closes the stream before the rename; otherwise the last buffered
        // lines could be missing from the renamed file.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return;
        out << "scene " << scene->name() << "\n";
        out << "window " << winWidth << " " << winHeight << "\n";
        out << "time " << seconds << "\n";
        // Scripts wait for the camera's glide to end by watching this line stay the same.
        if (GameObject* cam = view::mainCamera(*scene)) {
            const Vec3 p = cam->position();
            char line[96];
            std::snprintf(line, sizeof line, "camera %.2f %.2f %.2f\n", p.x, p.y, p.z);
            out << line;
        }
        if (video->showing()) {
            const Rect r = InGameVideo::skipButton(fbWidth, fbHeight);
            out << "video " << static_cast<int>((r.x + r.w / 2) * toWinX) << " "
                << static_cast<int>((r.y + r.h / 2) * toWinY) << "\n";
        }
        for (GameObject* obj : scene->allObjects()) {
            if (!obj->activeInHierarchy()) continue;
            auto* widget = obj->get<Widget>();
            auto* button = obj->get<Button>();
            auto* toggle = obj->get<Toggle>();
            if (widget != nullptr && (button != nullptr || toggle != nullptr)) {
                const Rect r = widget->screenRect(W, H);
                // Only what a tap there would reach: the topmost interactive widget.
                const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
                // This leaves the object altogether, so a covered button is not listed as a
                // tappable object either.
                if (widgets::topInteractiveAt(*scene, centre, W, H) != obj) continue;
                const std::string handler =
                    button != nullptr ? button->onClick.name : toggle->onChanged.name;
                TextLabel* label = widgets::firstLabel(obj);
                // An empty handler is written as "-" to keep the number of fields before the
                // object's name the same.
                out << (button != nullptr ? "button " : "toggle ")
                    << (handler.empty() ? "-" : handler) << " "
                    << static_cast<int>(centre.x * toWinX) << " "
                    << static_cast<int>(centre.y * toWinY) << " " << obj->name() << " "
                    << (label != nullptr ? oneLine(label->text) : "") << "\n";
            }
            if (obj->get<Tappable>() != nullptr) {
                const Vec3 s = runtime->worldToScreen(obj->position());
                // The projected y counts from the bottom, the layout's from the top: with H 960,
                // 200 becomes 760.
                const float x = s.x, y = H - s.y;
                // Drops points behind the camera or off screen; x equal to W is already outside.
                if (s.z <= 0.0f || x < 0 || y < 0 || x >= W || y >= H) continue;
                // An object whose point lies under a widget is left out, as covered buttons are
                // above.
                if (widgets::isPointOverWidget(*scene, Vec2{x, y}, W, H)) continue;
                const std::string name = obj->parent() != nullptr
                                             ? obj->parent()->name() + "/" + obj->name()
                                             : obj->name();
                out << "object " << name << " " << static_cast<int>(x * toWinX) << " "
                    << static_cast<int>(y * toWinY) << " "
                    << (obj->tag().empty() ? "-" : obj->tag()) << "\n";
            }
        }
    }
    if (std::rename(tmp.c_str(), options.layoutFile.c_str()) != 0)
        logLine("vantorum: could not write the layout file " + options.layoutFile);
}

}  // namespace vantorum
