#include "core/DocProps.h"

namespace DocProps {

void DocPropsCaptionsInit() {
    const std::array<const char*, 5> approval{"УТВЕРЖДАЮ", "СОГЛАСОВАНО", "Нач. подразделения",
                                              "Нач. подразделения надежности", "Год публикации"};
    const std::array<const char*, 29> stamp{"Проект",
                                            "Перв. примен.",
                                            "Справ. №",
                                            "",
                                            "Разраб.",
                                            "Пров.",
                                            "Доб. поле",
                                            "Доб. фам.",
                                            "Н. контр.",
                                            "Утв.",
                                            "",
                                            "Обозначение ЛУ",
                                            "Обозначение",
                                            "Наименование",
                                            "",
                                            "Лит.",
                                            "Организация",
                                            "",
                                            "Изм.",
                                            "Лист",
                                            "№ докум.",
                                            "",
                                            "Инв. № подл.",
                                            "Вз. инв. №",
                                            "Инв. № дубл.",
                                            "",
                                            "Утв. литеры",
                                            "Утв. документации",
                                            "Индекс заказчика"};
    for (size_t i = 0; i < approval.size(); ++i)
        arrApprovalCaptions[i] = {QString::fromUtf8(approval[i]), QString()};
    for (size_t i = 0; i < stamp.size(); ++i)
        arrStampCaptions[i] = {QString::fromUtf8(stamp[i]), QString()};
}

} // namespace DocProps
