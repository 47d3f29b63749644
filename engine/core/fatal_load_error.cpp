#include "engine/core/fatal_load_error.h"

#include <cstdio>

#include "engine/core/message_box.h"
#include "engine/core/process_end.h"

namespace KEZ {

std::string fatalLoadErrorText(const std::string& name) {
    return "Ошибка загрузки \"" + name + "\".\n" +
           "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
}

void fatalLoadError(const std::string& name) {
    // Always on stderr as well: the box may have no display to appear on, and whoever runs the
    // game from a terminal or a script sees what was wrong.
    const std::string text = fatalLoadErrorText(name);
    std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
    if (hasMessageBoxHandler()) showMessageBox(name, text);
    // Called from the loader thread as well as the main thread, with the sound worker running.
    endProcessNow(-1);
}

}  // namespace KEZ
