-- Начальные справочные данные основной базы Veltron: выполняются после main.sql.
--
-- Диалект 1: строки и даты пишутся в двойных кавычках, даты - "ДД-МММ-ГГГГ".
-- Каждая инструкция занимает одну строку и кончается точкой с запятой.
--
-- Что здесь есть:
--   SPR_UNIVER      версия базы, вид установки, коды категорий для выгрузки в ПФР;
--   SPR_TAB_OB      виды дней табеля;
--   SPR_RAB_CALEND  число рабочих дней по месяцам 2010-2014 гг.;
--   TYPE_STRAH      тарифы страховых взносов 2010-2014 гг.;
--   SPR_NALOG       стандартные вычеты по НДФЛ 2010-2014 гг.;
--   RABOTODAT       работодатель N 1.
-- Тарифы и вычеты 2015-2017 гг. добавляет обновление базы при первом
-- соединении (инструкции 181-240, см. SPR_UNIVER).
--
-- Источники:
--   Федеральный закон от 24.07.2009 N 212-ФЗ "О страховых взносах в Пенсионный
--     фонд Российской Федерации, Фонд социального страхования Российской
--     Федерации, Федеральный фонд обязательного медицинского страхования":
--     ст. 8 (база, предельная величина 415 000 р. на 2010 г.), ст. 12 (тарифы),
--     ст. 57 (тарифы 2010 г.), ст. 58 (пониженные тарифы, п. 8 ч. 1 и ч. 3.4 -
--     упрощенная система налогообложения с льготным видом деятельности),
--     ст. 58.2 (с 2012 г. 10 % в ПФР сверх предельной величины базы);
--   Федеральный закон от 15.12.2001 N 167-ФЗ "Об обязательном пенсионном
--     страховании в Российской Федерации", ст. 22, 33 - 33.3 (деление взноса на
--     страховую и накопительную части по годам рождения);
--   Федеральный закон от 04.12.2013 N 351-ФЗ (накопительная часть 2014 г.);
--   постановления Правительства РФ о предельной величине базы: от 27.11.2010
--     N 933 (2011 г.), от 24.11.2011 N 974 (2012 г.), от 10.12.2012 N 1276
--     (2013 г.), от 30.11.2013 N 1101 (2014 г.);
--   Федеральный закон от 24.07.1998 N 125-ФЗ и Федеральный закон от 22.12.2005
--     N 179-ФЗ о страховых тарифах от несчастных случаев на производстве
--     (I класс профессионального риска - 0,2 %; тарифы 2006 г. сохранялись на
--     2010-2014 гг. ежегодными законами);
--   Налоговый кодекс РФ, ст. 218, п. 1, пп. 3 и 4, в редакции Федерального
--     закона от 22.07.2008 N 121-ФЗ (2009-2010 гг.) и Федерального закона от
--     21.11.2011 N 330-ФЗ (с 01.01.2011 и с 01.01.2012);
--   коды вычетов: Приказ ФНС России от 17.11.2010 N ММВ-7-3/611@ (2010 г.),
--     Приказ ФНС России от 06.12.2011 N ММВ-7-3/909@ (коды 114 - 125 с 2011 г.);
--   Трудовой кодекс РФ, ст. 112, и постановления Правительства РФ о переносе
--     выходных дней на 2010-2014 гг. (производственный календарь, пятидневка).
-- Источники тарифов и вычетов 2015-2017 гг. (их вносит обновление базы):
--   федерального бюджета в тарифах нет с 2010 г. (единый социальный налог
--     отменен Федеральным законом от 24.07.2009 N 213-ФЗ): FED_B = 0;
--   предельная величина базы: постановления Правительства РФ от 04.12.2014
--     N 1316 (711 000 р. на 2015 г.), от 26.11.2015 N 1265 (796 000 р. на
--     2016 г.), от 29.11.2016 N 1255 (876 000 р. на 2017 г.); SUM_POROG - 22 %
--     этой величины;
--   10 % в ПФР сверх предельной величины: ст. 58.2 212-ФЗ (2015-2016 гг.),
--     ст. 426 Налогового кодекса РФ в редакции Федерального закона от
--     03.07.2016 N 243-ФЗ (2017 г.);
--   тарифы ФСС 2,9 % и ФФОМС 5,1 %: ст. 58.2 212-ФЗ (2015-2016 гг.), ст. 426
--     Налогового кодекса РФ (2017 г.); от несчастных случаев 0,2 % (I класс):
--     федеральные законы о страховых тарифах на 2015-2017 гг.;
--   вычеты на детей: Налоговый кодекс РФ, ст. 218, п. 1, пп. 4 - 1 400 р. на
--     первого и второго ребенка, 3 000 р. на третьего и последующих и на
--     ребенка-инвалида, в двойном размере единственному родителю и родителю,
--     от которого отказался другой (коды 118, 119, 122, 123 - 2 800 р.);
--     предел дохода 280 000 р. (2015 г.) и 350 000 р. с 01.01.2016 (Федеральный
--     закон от 23.11.2015 N 317-ФЗ).

-- ------------------------------------------------------------ SPR_UNIVER
--
-- Версия базы (IDN 10) - номер последней примененной инструкции обновления.
-- Обновление ищет хранимый номер в своем списке и выполняет инструкции после
-- него; номера, которого нет в списке (меньше 180), оно не продвигает. Поэтому
-- новая база имеет версию 180, а строка 180-й инструкции (вычет 125 за 2014 г.)
-- вставлена ниже, в SPR_NALOG. Инструкции 181-240 выполнятся при первом
-- соединении.
INSERT INTO SPR_UNIVER (IDN, VAL, DESCR) VALUES (10, "180", "версия базы");
-- Вид установки: "Коммерческая" или "Здравоохранение".
INSERT INTO SPR_UNIVER (IDN, VAL, DESCR) VALUES (11, "Коммерческая", "вид установки");
-- Код категории застрахованного лица для выгрузки индивидуальных сведений в
-- ПФР; строку выбирают по "тип ЕСН" работодателя (RABOTODAT.IDN_ESN):
-- НР - работники плательщика по основному тарифу; ПНЭД - работники плательщика
-- на упрощенной системе с льготным видом деятельности (п. 8 ч. 1 ст. 58 212-ФЗ),
-- который платит только взносы в ПФР.
INSERT INTO SPR_UNIVER (IDN, VAL, DESCR, TYPE_NALOG) VALUES (20, "НР", "TYPE_NALOG=1", 1);
INSERT INTO SPR_UNIVER (IDN, VAL, DESCR, TYPE_NALOG) VALUES (21, "ПНЭД", "TYPE_NALOG=2", 2);

-- ------------------------------------------------------------ SPR_TAB_OB
--
-- Виды дней табеля. TIP 2 - явка, TIP 1 - неявка. Однобуквенный код хранится
-- с пробелом в конце: окно табеля находит вид по первым двум символам строки
-- списка ("Я | ..."). Карточка зарплаты суммирует часы видов 6, 7 и 11 (Я, С,
-- Ц - явки); печатный табель считает дни по буквам Я, С, Ц
-- (явки) и В, Г, О, Б, Р, П, Н, А, Ш, У, И, Х (неявки).
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (1, "В ", "Выходной день", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (2, "Х ", "Нерабочий праздничный день", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (3, "О ", "Ежегодный оплачиваемый отпуск", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (4, "Б ", "Временная нетрудоспособность (больничный лист)", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (5, "Р ", "Отпуск по беременности и родам", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (6, "Я ", "Явка: работа в дневное время", 2);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (7, "С ", "Сверхурочная работа", 2);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (8, "У ", "Учебный отпуск", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (9, "Г ", "Выполнение государственных или общественных обязанностей", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (10, "А ", "Отпуск без сохранения заработной платы с разрешения администрации", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (11, "Ц ", "Целодневный простой не по вине работника", 2);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (12, "П ", "Прогул", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (13, "Н ", "Неявка по невыясненным причинам", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (14, "Ш ", "Отпуск по уходу за ребенком", 1);
INSERT INTO SPR_TAB_OB (IDN, SIMBOL, OPISANIE, TIP) VALUES (15, "И ", "Дополнительный оплачиваемый выходной день", 1);

-- -------------------------------------------------------- SPR_RAB_CALEND
--
-- Рабочие дни месяцев при пятидневной неделе: ст. 112 ТК РФ и переносы
-- выходных дней, установленные Правительством РФ на каждый год. Перенесенные
-- рабочие субботы (и воскресенье 11.03.2012) учтены. Предпраздничные
-- сокращенные дни - полные рабочие дни.
-- 2010: всего 249; нерабочие 1-10.01, 22-23.02, 8.03, 3.05, 10.05, 14.06, 4-5.11; рабочие субботы 27.02 и 13.11.
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 1, 15);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 2, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 3, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 4, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 5, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 6, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 7, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 8, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 9, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 10, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 11, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2010, 12, 23);
-- 2011: всего 248; нерабочие 1-10.01, 23.02, 7-8.03, 2.05, 9.05, 13.06, 4.11; рабочая суббота 5.03.
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 1, 15);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 2, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 3, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 4, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 5, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 6, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 7, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 8, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 9, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 10, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 11, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2011, 12, 22);
-- 2012: всего 249; нерабочие 1-9.01, 23.02, 8-9.03, 30.04-1.05, 7-9.05, 11-12.06, 5.11, 31.12; рабочие 11.03, 28.04, 5.05, 12.05, 9.06, 29.12.
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 1, 16);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 2, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 3, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 4, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 5, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 6, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 7, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 8, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 9, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 10, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 11, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2012, 12, 21);
-- 2013: всего 247; нерабочие 1-8.01, 8.03, 1-3.05, 9-10.05, 12.06, 4.11.
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 1, 17);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 2, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 3, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 4, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 5, 18);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 6, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 7, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 8, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 9, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 10, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 11, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2013, 12, 22);
-- 2014: всего 247; нерабочие 1-8.01, 24.02, 10.03, 1-2.05, 9.05, 12-13.06, 3-4.11; рабочая суббота 1.11.
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 1, 17);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 2, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 3, 20);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 4, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 5, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 6, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 7, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 8, 21);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 9, 22);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 10, 23);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 11, 19);
INSERT INTO SPR_RAB_CALEND (GOD, MES, RABDAY) VALUES (2014, 12, 23);

-- ------------------------------------------------------------ TYPE_STRAH
--
-- Тарифы страховых взносов, в процентах. На каждый год восемь строк: группа
-- (IDN) "1" - родившиеся по 31.12.1966, "2" - с 01.01.1967; пол (POL) "1"
-- мужчины, "2" женщины (тарифы одинаковы); TYPE_NALOG - режим работодателя
-- (RABOTODAT.TYPE_NALOG): 1 - основной тариф, 2 - упрощенная система
-- налогообложения с льготным видом деятельности (п. 8 ч. 1 ст. 58 212-ФЗ).
--
-- Как программа читает столбцы:
--   STRAH, NAKOP  страховая и накопительная части взноса в ПФР. Группа 1
--                 платит только страховую часть (в ESN.S14), группа 2 -
--                 обе (S12 и N2);
--   FCC           ФСС (временная нетрудоспособность и материнство);
--   FOMC, TOMC    ФФОМС и ТФОМС;
--   FCC_NP        страхование от несчастных случаев на производстве, I класс
--                 профессионального риска. Этот взнос платят при любом режиме
--                 налогообложения, поэтому он есть и в строках режима 2;
--   FED_B         федеральный бюджет - часть единого социального налога;
--                 с 2010 г. налог отменен (Федеральный закон от 24.07.2009
--                 N 213-ФЗ), поэтому 0.
-- Следующие столбцы в расчете не участвуют и хранят справочно:
--   POROG         предельная величина базы за год;
--   SUM_POROG, SUM_POROG_NAKOP  страховая и накопительная части, начисленные
--                 на всю предельную величину (POROG * STRAH / 100 и
--                 POROG * NAKOP / 100);
--   PROC_POROG, PROC_POROG_NAKOP  проценты сверх предельной величины: с 2012 г.
--                 10 % по основному тарифу идут в страховую часть (ст. 58.2
--                 212-ФЗ); пониженные тарифы сверх базы - 0;
--   FCC_100, FOMC_100, TOMC_100  проценты ФСС, ФФОМС и ТФОМС сверх предельной
--                 величины - в 2010-2014 гг. взносы сверх нее не начислялись.
-- Даты рождения групп такие же, как в строках обновления за 2015 г.
--
-- 2010: ст. 57 212-ФЗ - ПФР 20 (группа 2: 14 + 6), ФСС 2,9, ФФОМС 1,1, ТФОМС 2,0;
--       упрощенная система (ст. 57) - только ПФР 14 (группа 2: 8 + 6);
--       предельная величина базы 415 000 р. (ч. 4 ст. 8).
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2010", "1", "01-JAN-1901", "31-DEC-1966", 20, 0, 415000, 83000, 0, 0, 0, 2.9, 0, 1.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2010", "2", "01-JAN-1901", "31-DEC-1966", 20, 0, 415000, 83000, 0, 0, 0, 2.9, 0, 1.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2010", "1", "01-JAN-1967", "31-DEC-2012", 14, 6, 415000, 58100, 0, 24900, 0, 2.9, 0, 1.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2010", "2", "01-JAN-1967", "31-DEC-2012", 14, 6, 415000, 58100, 0, 24900, 0, 2.9, 0, 1.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2010", "1", "01-JAN-1901", "31-DEC-1966", 14, 0, 415000, 58100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2010", "2", "01-JAN-1901", "31-DEC-1966", 14, 0, 415000, 58100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2010", "1", "01-JAN-1967", "31-DEC-2012", 8, 6, 415000, 33200, 0, 24900, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2010", "2", "01-JAN-1967", "31-DEC-2012", 8, 6, 415000, 33200, 0, 24900, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
--
-- 2011: ст. 12 212-ФЗ - ПФР 26 (группа 2: 20 + 6), ФСС 2,9, ФФОМС 3,1, ТФОМС 2,0;
--       упрощенная система с льготным видом деятельности (ч. 3.4 ст. 58) -
--       ПФР 18 (группа 2: 12 + 6), ФСС 2,9, ФФОМС 3,1, ТФОМС 2,0;
--       предельная величина базы 463 000 р.
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2011", "1", "01-JAN-1901", "31-DEC-1966", 26, 0, 463000, 120380, 0, 0, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2011", "2", "01-JAN-1901", "31-DEC-1966", 26, 0, 463000, 120380, 0, 0, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2011", "1", "01-JAN-1967", "31-DEC-2012", 20, 6, 463000, 92600, 0, 27780, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2011", "2", "01-JAN-1967", "31-DEC-2012", 20, 6, 463000, 92600, 0, 27780, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2011", "1", "01-JAN-1901", "31-DEC-1966", 18, 0, 463000, 83340, 0, 0, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2011", "2", "01-JAN-1901", "31-DEC-1966", 18, 0, 463000, 83340, 0, 0, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2011", "1", "01-JAN-1967", "31-DEC-2012", 12, 6, 463000, 55560, 0, 27780, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2011", "2", "01-JAN-1967", "31-DEC-2012", 12, 6, 463000, 55560, 0, 27780, 0, 2.9, 0, 3.1, 0, 2, 0, 0, 0.2, 2);
--
-- 2012: ст. 58.2 212-ФЗ - ПФР 22 (группа 2: 16 + 6) и 10 сверх базы, ФСС 2,9,
--       ФФОМС 5,1, ТФОМС 0; упрощенная система (ч. 3.4 ст. 58) - только
--       ПФР 20 (группа 2: 14 + 6); предельная величина базы 512 000 р.
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2012", "1", "01-JAN-1901", "31-DEC-1966", 22, 0, 512000, 112640, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2012", "2", "01-JAN-1901", "31-DEC-1966", 22, 0, 512000, 112640, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2012", "1", "01-JAN-1967", "31-DEC-2012", 16, 6, 512000, 81920, 10, 30720, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2012", "2", "01-JAN-1967", "31-DEC-2012", 16, 6, 512000, 81920, 10, 30720, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2012", "1", "01-JAN-1901", "31-DEC-1966", 20, 0, 512000, 102400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2012", "2", "01-JAN-1901", "31-DEC-1966", 20, 0, 512000, 102400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2012", "1", "01-JAN-1967", "31-DEC-2012", 14, 6, 512000, 71680, 0, 30720, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2012", "2", "01-JAN-1967", "31-DEC-2012", 14, 6, 512000, 71680, 0, 30720, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
--
-- 2013: тарифы 2012 г.; предельная величина базы 568 000 р.
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2013", "1", "01-JAN-1901", "31-DEC-1966", 22, 0, 568000, 124960, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2013", "2", "01-JAN-1901", "31-DEC-1966", 22, 0, 568000, 124960, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2013", "1", "01-JAN-1967", "31-DEC-2012", 16, 6, 568000, 90880, 10, 34080, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2013", "2", "01-JAN-1967", "31-DEC-2012", 16, 6, 568000, 90880, 10, 34080, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2013", "1", "01-JAN-1901", "31-DEC-1966", 20, 0, 568000, 113600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2013", "2", "01-JAN-1901", "31-DEC-1966", 20, 0, 568000, 113600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2013", "1", "01-JAN-1967", "31-DEC-2012", 14, 6, 568000, 79520, 0, 34080, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2013", "2", "01-JAN-1967", "31-DEC-2012", 14, 6, 568000, 79520, 0, 34080, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
--
-- 2014: тарифы 2013 г., но накопительная часть группы 2 - 0: весь взнос идет в
--       страховую часть (ст. 33.3 167-ФЗ в редакции 351-ФЗ) для тех, кто не
--       подал заявление о направлении 6 % на накопительную часть, - как в
--       строках обновления за 2015 г.; предельная величина базы 624 000 р.
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2014", "1", "01-JAN-1901", "31-DEC-1966", 22, 0, 624000, 137280, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2014", "2", "01-JAN-1901", "31-DEC-1966", 22, 0, 624000, 137280, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2014", "1", "01-JAN-1967", "31-DEC-2012", 22, 0, 624000, 137280, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2014", "2", "01-JAN-1967", "31-DEC-2012", 22, 0, 624000, 137280, 10, 0, 0, 2.9, 0, 5.1, 0, 0, 0, 0, 0.2, 1);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2014", "1", "01-JAN-1901", "31-DEC-1966", 20, 0, 624000, 124800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("1", "2014", "2", "01-JAN-1901", "31-DEC-1966", 20, 0, 624000, 124800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2014", "1", "01-JAN-1967", "31-DEC-2012", 20, 0, 624000, 124800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);
INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES ("2", "2014", "2", "01-JAN-1967", "31-DEC-2012", 20, 0, 624000, 124800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 2);

-- ------------------------------------------------------------- SPR_NALOG
--
-- Стандартные вычеты по НДФЛ (ст. 218 НК РФ): VAL - вычет за месяц, POROG -
-- доход с начала года, после которого вычет не дается; OPISANIE - подсказка
-- поля вычета в карточке зарплаты. В каждом году все 17 кодов, которые ведет
-- программа (103, 108 - 111, 114 - 125): запись числа вычетов за месяц берет
-- величины кодов по порядку и делит на них суммы. Код, не действовавший в
-- году, сохраняет величину соседнего года, а подсказка говорит, что он не
-- применяется; сумма по такому коду остается 0.
--
-- Код 103 - вычет на самого работника: 400 р. до дохода 40 000 р. по 2011 г.
-- (пп. 3 п. 1 ст. 218); с 2012 г. вычет 400 р. отменен, и поле 103 карточки
-- служит для вычетов 500 р. и 3000 р. (пп. 1 и 2 п. 1 ст. 218), которые даются
-- без предела дохода (POROG 0).
--
-- Вычеты на детей, предел дохода 280 000 р. во всех годах:
--   2010 (121-ФЗ) - 1000 р. на каждого ребенка, вдвое - единственному
--        родителю и на ребенка-инвалида, вчетверо - единственному родителю
--        ребенка-инвалида; коды 108 - 111;
--   2011 (330-ФЗ, с 01.01.2011) - 1000 р. на первого и второго, 3000 р. на
--        третьего и следующих и на ребенка-инвалида; двойные - 2000 и 6000 р.;
--        коды 114 - 125 (ими заполняют сведения о доходах уже за 2011 г.);
--   2012 - 2014 (330-ФЗ, с 01.01.2012) - 1400 р. на первого и второго,
--        3000 р. на третьего и следующих и на ребенка-инвалида; двойные -
--        2800 и 6000 р.
--
-- 2010: вычеты на детей по кодам 108 - 111; коды 114 - 125 появились с 2011 г.
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "103", 400, 40000, "Величина = 400 р. (до 40000 р.) - На налогоплательщика, не имеющего права на вычеты 3000 р. и 500 р. (пп. 3 п. 1 ст. 218 НК РФ). Вычеты 500 р. и 3000 р. (пп. 1, 2 п. 1 ст. 218) - без ограничения дохода");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "108", 1000, 280000, "Величина = 1000 р. (до 280000 р.) - На каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя, на обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "109", 2000, 280000, "Величина = 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "110", 2000, 280000, "Величина = 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "111", 4000, 280000, "Величина = 4000 р. (до 280000 р.) - В четырехкратном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "114", 1000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 1000 р. (до 280000 р.) -На первого ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) приемного родителя, на обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "115", 1000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 1000 р. (до 280000 р.) - На второго ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) приемного родителя, на  обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "116", 3000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24  лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "117", 3000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до  18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы  родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному  родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "118", 2000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 2000 р. (до 280000 р.) - В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному родителю (приемному родителю) опекуну, попечителю (п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "119", 2000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "120", 6000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "121", 6000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  I  или  II  группы единственному родителю (приемному родителю) опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "122", 2000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 2000 р. (до 280000 р.) -В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "123", 2000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "124", 6000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося  очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании заявления  об  отказе  одного  из  родителей  (приемных родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2010, "125", 6000, 280000, "Код не применяется в 2010 г.: вычеты на детей указываются по кодам 108 - 111. С 2011 г.: Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, одному из родителей (приемных родителей)  по  их  выбору  на  основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
--
-- 2011: 400 р. на работника; вычеты на детей по кодам 114 - 125.
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "103", 400, 40000, "Величина = 400 р. (до 40000 р.) - На налогоплательщика, не имеющего права на вычеты 3000 р. и 500 р. (пп. 3 п. 1 ст. 218 НК РФ). Вычеты 500 р. и 3000 р. (пп. 1, 2 п. 1 ст. 218) - без ограничения дохода");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "108", 1000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 1000 р. (до 280000 р.) - На каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя, на обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "109", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "110", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "111", 4000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 4000 р. (до 280000 р.) - В четырехкратном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "114", 1000, 280000, "Величина = 1000 р. (до 280000 р.) -На первого ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) приемного родителя, на обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "115", 1000, 280000, "Величина = 1000 р. (до 280000 р.) - На второго ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) приемного родителя, на  обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "116", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24  лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "117", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до  18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы  родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному  родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "118", 2000, 280000, "Величина = 2000 р. (до 280000 р.) - В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному родителю (приемному родителю) опекуну, попечителю (п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "119", 2000, 280000, "Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "120", 6000, 280000, "Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "121", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  I  или  II  группы единственному родителю (приемному родителю) опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "122", 2000, 280000, "Величина = 2000 р. (до 280000 р.) -В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "123", 2000, 280000, "Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "124", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося  очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании заявления  об  отказе  одного  из  родителей  (приемных родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2011, "125", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, одному из родителей (приемных родителей)  по  их  выбору  на  основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
--
-- 2012: вычета 400 р. нет; вычеты на детей по кодам 114 - 125.
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "103", 500, 0, "Величина = 500 р. (без ограничения дохода) - Вычет 500 р. или 3000 р. на налогоплательщика, относящегося к категориям пп. 2 или пп. 1 п. 1 ст. 218 НК РФ. Вычет 400 р. отменен с 01.01.2012");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "108", 1000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 1000 р. (до 280000 р.) - На каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя, на обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "109", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "110", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "111", 4000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 4000 р. (до 280000 р.) - В четырехкратном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "114", 1400, 280000, "Величина = 1400 р. (до 280000 р.) -На первого ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) приемного родителя, на обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "115", 1400, 280000, "Величина = 1400 р. (до 280000 р.) - На второго ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) приемного родителя, на  обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "116", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24  лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "117", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до  18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы  родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному  родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "118", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному родителю (приемному родителю) опекуну, попечителю (п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "119", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "120", 6000, 280000, "Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "121", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  I  или  II  группы единственному родителю (приемному родителю) опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "122", 2800, 280000, "Величина = 2800 р. (до 280000 р.) -В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "123", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "124", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося  очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании заявления  об  отказе  одного  из  родителей  (приемных родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2012, "125", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, одному из родителей (приемных родителей)  по  их  выбору  на  основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
--
-- 2013: вычета 400 р. нет; вычеты на детей по кодам 114 - 125.
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "103", 500, 0, "Величина = 500 р. (без ограничения дохода) - Вычет 500 р. или 3000 р. на налогоплательщика, относящегося к категориям пп. 2 или пп. 1 п. 1 ст. 218 НК РФ. Вычет 400 р. отменен с 01.01.2012");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "108", 1000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 1000 р. (до 280000 р.) - На каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя, на обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "109", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "110", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "111", 4000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 4000 р. (до 280000 р.) - В четырехкратном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "114", 1400, 280000, "Величина = 1400 р. (до 280000 р.) -На первого ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) приемного родителя, на обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "115", 1400, 280000, "Величина = 1400 р. (до 280000 р.) - На второго ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) приемного родителя, на  обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "116", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24  лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "117", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до  18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы  родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному  родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "118", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному родителю (приемному родителю) опекуну, попечителю (п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "119", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "120", 6000, 280000, "Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "121", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  I  или  II  группы единственному родителю (приемному родителю) опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "122", 2800, 280000, "Величина = 2800 р. (до 280000 р.) -В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "123", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "124", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося  очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании заявления  об  отказе  одного  из  родителей  (приемных родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2013, "125", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, одному из родителей (приемных родителей)  по  их  выбору  на  основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
--
-- 2014: вычета 400 р. нет; вычеты на детей по кодам 114 - 125.
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "103", 500, 0, "Величина = 500 р. (без ограничения дохода) - Вычет 500 р. или 3000 р. на налогоплательщика, относящегося к категориям пп. 2 или пп. 1 п. 1 ст. 218 НК РФ. Вычет 400 р. отменен с 01.01.2012");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "108", 1000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 1000 р. (до 280000 р.) - На каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя, на обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "109", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка в возрасте до 18 лет, а также на каждого учащегося очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "110", 2000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 2000 р. (до 280000 р.) - В двойном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, родителям, супругу (супруге) родителя, опекунам, попечителям, приемным родителям, супругу (супруге) приемного родителя");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "111", 4000, 280000, "Код не применяется с 2011 г.: вычеты на детей указываются по кодам 114 - 125. До 2011 г.: 4000 р. (до 280000 р.) - В четырехкратном размере на каждого ребенка-инвалида в возрасте до 18 лет или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, вдове (вдовцу), одинокому родителю, опекуну, попечителю, приемному родителю, а также одному из родителей по их выбору на основании заявления об отказе другого родителя от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "114", 1400, 280000, "Величина = 1400 р. (до 280000 р.) -На первого ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) приемного родителя, на обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "115", 1400, 280000, "Величина = 1400 р. (до 280000 р.) - На второго ребенка в возрасте до  18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге  (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) приемного родителя, на  обеспечении  которых  находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "116", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24  лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "117", 3000, 280000, "Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до  18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы  родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному  родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых находится ребенок");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "118", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному родителю (приемному родителю) опекуну, попечителю (п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "119", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "120", 6000, 280000, "Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "121", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  I  или  II  группы единственному родителю (приемному родителю) опекуну, попечителю");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "122", 2800, 280000, "Величина = 2800 р. (до 280000 р.) -В двойном размере на первого ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "123", 2800, 280000, "Величина = 2800 р. (до 280000 р.) - В двойном размере на второго ребенка в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы  обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24  лет  одному  из родителей  (приемных родителей)  по  их  выбору   на   основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "124", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого  последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося  очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании заявления  об  отказе  одного  из  родителей  (приемных родителей) от получения налогового вычета");
-- Эта строка совпадает со 180-й инструкцией обновления (см. SPR_UNIVER).
INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (2014, "125", 6000, 280000, "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или II группы, одному из родителей (приемных родителей)  по  их  выбору  на  основании заявления об отказе одного из родителей (приемных  родителей) от получения налогового вычета");

-- ------------------------------------------------------------- RABOTODAT
--
-- Работодатель N 1 (вымышленное предприятие). ИНН и ОГРН - с верными
-- контрольными цифрами; регистрационный номер в ПФР имеет вид
-- "код региона-код района-номер": код района и номер повторены в CODERAION и
-- NUMBER, которые выгрузка в ПФР пишет в свои файлы. IDN_ESN 1 ("тип ЕСН") и
-- TYPE_NALOG 1 - основной тариф страховых взносов. IDN_RUK и IDN_BUH пусты:
-- сотрудников в новой базе нет.
INSERT INTO RABOTODAT (IDN, NAIM_FULL, NAIM_SHORT, INN, KPP, PFR, ADRESS, IDN_ESN, DOLG_RUK, FIO_RUK, DOLG_BUH, FIO_BUH, NUMBER, CODERAION, TYPE_NALOG, TELEFON, OKATO, FCC_REG, FCC_PODCH, SB_BANK, SB_NAIM, SB_OGRN, SB_SCHET, SB_DOG, SB_DATA, SB_NOMER, SB_NOMER_FILE) VALUES (1, "Общество с ограниченной ответственностью Торгово-промышленная мануфактура ""Орлеста""", "ООО ТПМ ""Орлеста""", "4401098625", "440101001", "044-013-004275", "156019, Костромская обл., г. Кострома, ул. Промышленная, д. 21", 1, "Генеральный директор", "Колобов Виталий Андреевич", "Главный бухгалтер", "Рязанцева Людмила Борисовна", 4275, 13, 1, "(4942) 55-31-08", "34401000000", "4401023517", "44011", "Костромское отделение Сбербанка России", "ООО ТПМ ""Орлеста""", "1094401003840", "40702810729140001517", "38-ЗП/2009", "16-MAR-2009", 4127, 0);
