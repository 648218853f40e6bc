#include "question_bank.h"

#include <array>
#include <stdexcept>
#include <string>

namespace quiz {
namespace {

// clang-format off
constexpr std::array<AnswerOption, 2> question1Options{{
    {.number = 1, .text = u"1.В потере металлами при освещении отрицательного заряда", .labelName = "Label4"},
    {.number = 2, .text = u"2.В освобождении электронов в полупроводниках и диэлектриках под действием света", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question2Options{{
    {.number = 1, .text = u"1. Будет", .labelName = "Label4"},
    {.number = 2, .text = u"2. Не будет", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 4> question3Options{{
    {.number = 1, .text = u"1. М. Фарадей", .labelName = "Label4"},
    {.number = 2, .text = u"2. Г. Герц", .labelName = "Label5"},
    {.number = 3, .text = u"3. Дж. Максвелл", .labelName = "Label7"},
    {.number = 4, .text = u"4.А. Эйнштейн", .labelName = "Label8"},
}};

constexpr std::array<AnswerOption, 4> question4Options{{
    {.number = 1, .text = u"1.Фотоэффект практически безинерциален", .labelName = "Label4"},
    {.number = 2, .text = u"2. Максимальная кинетическая энергия фотоэлектронов не зависит от интенсивности излучения и определяется только частотой", .labelName = "Label5"},
    {.number = 3, .text = u"3.фототок прямо пропорционален световому потоку", .labelName = "Label7"},
    {.number = 4, .text = u"4.Красная граница фотоэффекта определяется только материалом электрода и не зависит от интенсивности излучения", .labelName = "Label8"},
}};

constexpr std::array<AnswerOption, 4> question5Options{{
    {.number = 1, .text = u"1.Квант", .labelName = "Label4"},
    {.number = 2, .text = u"2. Джоуль", .labelName = "Label5"},
    {.number = 3, .text = u"3. Электрон-вольт", .labelName = "Label7"},
    {.number = 4, .text = u"4.Атом", .labelName = "Label8"},
}};

constexpr std::array<AnswerOption, 3> question6Options{{
    {.number = 1, .text = u"1.Постоянная Авогадро", .labelName = "Label4"},
    {.number = 2, .text = u"2.Постоянная Больцмана", .labelName = "Label5"},
    {.number = 3, .text = u"3.Постоянная Планка", .labelName = "Label8"},
}};

constexpr std::array<AnswerOption, 2> question7Options{{
    {.number = 1, .text = u"1. Максимальная длина волны для каждого вещества , при которой наблюдается фотоэффект", .labelName = "Label4"},
    {.number = 2, .text = u"2. Минимальная длина волны для каждого вещества при которой наблюдается фотоэффект", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question9Options{{
    {.number = 1, .text = u"1. частоте излучения", .labelName = "Label4"},
    {.number = 2, .text = u"2. длине волны света", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question10Options{{
    {.number = 1, .text = u"1. Чем больше частота света", .labelName = "Label4"},
    {.number = 2, .text = u"2. Чем меньше частота света", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question11Options{{
    {.number = 1, .text = u"1. Прибор в котором под действием света возникает эдс", .labelName = "Label4"},
    {.number = 2, .text = u"2. Прибор, сопротивление которого зависит от освещенности", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 5> question13Options{{
    {.number = 1, .text = u"1. М. Фарадей", .labelName = "Label4"},
    {.number = 2, .text = u"2. Г. Герц", .labelName = "Label9"},
    {.number = 3, .text = u"3. Дж. Максвелл", .labelName = "Label7"},
    {.number = 4, .text = u"4. А.Г. Столетов", .labelName = "Label8"},
    {.number = 5, .text = u"5. П.Н. Лебедев", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question14Options{{
    {.number = 1, .text = u"1. Хвост поворачивается в сторону Солнца", .labelName = "Label4"},
    {.number = 2, .text = u"2. Хвост всегда направлен от Солнца", .labelName = "Label5"},
}};

constexpr std::array<AnswerOption, 2> question15Options{{
    {.number = 1, .text = u"1.Нет , не производит", .labelName = "Label4"},
    {.number = 2, .text = u"2. Да , производит", .labelName = "Label5"},
}};

constexpr std::array<Question, 15> questions{{
    {.number = 1, .windowName = "form1", .buttonName = "Command1", .caption = u"вопрос 1",
     .prompt = u" ВОПРОС 1: В чем состоит явление внешнего фотоэффекта ?",
     .display = AnswerDisplay::Labels, .options = question1Options, .correctAnswer = u"1"},
    {.number = 2, .windowName = "Form2", .buttonName = "Command2", .caption = u"вопрос 2",
     .prompt = u" ВОПРОС 2: Будет ли терять заряды положительно заряженная пластинка при ее освещении.",
     .display = AnswerDisplay::Labels, .options = question2Options, .correctAnswer = u"1"},
    {.number = 3, .windowName = "Form3", .buttonName = "Command3", .caption = u"вопрос 3",
     .prompt = u" ВОПРОС 3: Кто впервые открыл явление внешнего фотоэффекта ?",
     .display = AnswerDisplay::Labels, .options = question3Options, .correctAnswer = u"2"},
    {.number = 4, .windowName = "Form4", .buttonName = "Command3", .caption = u"вопрос 4",
     .prompt = u" ВОПРОС 4: В чем заключается первый закон фотоэффекта?",
     .display = AnswerDisplay::Labels, .options = question4Options, .correctAnswer = u"3"},
    {.number = 5, .windowName = "Form5", .buttonName = "Command3", .caption = u"Вопрос 5",
     .prompt = u" ВОПРОС 5: Как называется минимальное количество    энергии которое может излучать система",
     .display = AnswerDisplay::Labels, .options = question5Options, .correctAnswer = u"1"},
    {.number = 6, .windowName = "Form6", .buttonName = "Command3", .caption = u"Вопрос 6",
     .prompt = u" ВОПРОС 6: Как называется коэффициент пропорциональности между энергией кванта и частотой колебаний ?",
     .display = AnswerDisplay::Labels, .options = question6Options, .correctAnswer = u"3"},
    {.number = 7, .windowName = "Form7", .buttonName = "Command3", .caption = u"Вопрос 7",
     .prompt = u" ВОПРОС 7: Что называется \"красной\" границей фотоэффекта ?",
     .display = AnswerDisplay::Labels, .options = question7Options, .correctAnswer = u"1"},
    {.number = 8, .windowName = "Form8", .buttonName = "Command3", .caption = u"Вопрос 8",
     .prompt = u" ВОПРОС 8: Укажите график зависимости силы фототока от напряжения на фотоэлементе ?",
     .display = AnswerDisplay::Picture, .options = {}, .correctAnswer = u"2"},
    {.number = 9, .windowName = "Form9", .buttonName = "Command3", .caption = u"Вопрос 9",
     .prompt = u" ВОПРОС 9: Какой из величин пропорциональен импульс фотона ?",
     .display = AnswerDisplay::Labels, .options = question9Options, .correctAnswer = u"1"},
    {.number = 10, .windowName = "Form10", .buttonName = "Command3", .caption = u"Вопрос 10",
     .prompt = u" ВОПРОС 10: Когда сильнее обнаруживаются корпускулярные свойства света ?",
     .display = AnswerDisplay::Labels, .options = question10Options, .correctAnswer = u"1"},
    {.number = 11, .windowName = "Form11", .buttonName = "Command3", .caption = u"Вопрос 11",
     .prompt = u" ВОПРОС 11: Что такое фоторезистор ?",
     .display = AnswerDisplay::Labels, .options = question11Options, .correctAnswer = u"2"},
    {.number = 12, .windowName = "Form12", .buttonName = "Command3", .caption = u"Вопрос 12",
     .prompt = u" ВОПРОС 12:  Что представляет собой фотоэлемент с внешним фотоэффектом ?",
     .display = AnswerDisplay::Document, .options = {}, .correctAnswer = u"1"},
    {.number = 13, .windowName = "Form13", .buttonName = "Command3", .caption = u"Вопрос 13",
     .prompt = u" ВОПРОС 13: Кто теоретически предсказал давление света ?",
     .display = AnswerDisplay::Labels, .options = question13Options, .correctAnswer = u"3"},
    {.number = 14, .windowName = "Form14", .buttonName = "Command3", .caption = u"Вопрос 14",
     .prompt = u" ВОПРОС 14: Как изменяется направление хвоста кометы при приближении ее к Солнцу ?",
     .display = AnswerDisplay::Labels, .options = question14Options, .correctAnswer = u"2"},
    {.number = 15, .windowName = "Form15", .buttonName = "Command3", .caption = u"Вопрос 15",
     .prompt = u" ВОПРОС 15: Производит ли давление свет, падающий на поглощающую его поверхность ?",
     .display = AnswerDisplay::Labels, .options = question15Options, .correctAnswer = u"2"},
}};
// clang-format on

} // namespace

const QuestionBank& QuestionBank::standard() {
    static constexpr QuestionBank bank{questions};
    return bank;
}

const Question& QuestionBank::questionAt(std::size_t number) const {
    if (number < 1 || number > m_questions.size())
        throw std::out_of_range("no question number " + std::to_string(number) + " in the bank");
    return m_questions[number - 1];
}

} // namespace quiz
