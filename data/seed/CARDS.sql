-- Working-mode card forms: the names of each card's parameters by parameter number.
INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME, "1", "2", "3") VALUES (1, '1', 'Резисторы', 'Мощность, Вт', 'Напряжение, В', 'Температура, °C');
INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME, "1", "2", "3", "4") VALUES (2, '2', 'Конденсаторы', 'Напряжение постоянное, В', 'Напряжение переменное амплитудное, В', 'Реактивная мощность, В·А', 'Температура, °C');
INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME, "1", "2", "3", "4", "5") VALUES (3, '3', 'Микросхемы', 'Напряжение питания, В', 'Ток потребления, мА', 'Входной ток, мА', 'Выходной ток, мА', 'Температура корпуса, °C');
INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME, "1", "2", "3", "4") VALUES (4, '4', 'Диоды', 'Прямой ток, мА', 'Обратное напряжение, В', 'Импульсный ток, мА', 'Температура перехода, °C');
INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME, "1", "2", "3", "4") VALUES (5, '5', 'Транзисторы', 'Ток коллектора, мА', 'Напряжение коллектор-эмиттер, В', 'Мощность рассеяния, Вт', 'Температура перехода, °C');
