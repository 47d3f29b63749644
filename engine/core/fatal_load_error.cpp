#include "engine/core/fatal_load_error.h"

#include <cstdlib>

#include "engine/core/message_box.h"

namespace KEZ {

std::string fatalLoadErrorText(const std::string& name) {
    return "Ошибка загрузки \"" + name + "\".\n" +
           "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
}

void fatalLoadError(const std::string& name) {
    showMessageBox(name, fatalLoadErrorText(name));
    std::exit(-1);
}

}  // namespace KEZ
