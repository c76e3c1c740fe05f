/*
 * Holds the fixed phrases of the generated tables in eleven languages and fills them in on
 * request, returning one string per language. Index i means the same language in the phrase rows,
 * in LocalText and in kLanguageColumns, so a language can only be moved or added in all of them
 * together. Descriptions, story texts and subtitles go through Each, which puts the theme's place
 * name in {0} and the caller's extra values after it. Episode titles and second lines are
 * formatted apart because they carry the episode number. No call changes any state, so equal
 * arguments give equal texts.
 */
#include "contentgen/TableText.h"

#include <fmt/format.h>

namespace Contentgen {
namespace {

using Row = std::array<const char*, kLanguageCount>;

// Indexed by theme, then by language. The literal 8 in Place and the theme arithmetic in
// Tables.cpp both depend on the number of rows. A row with fewer than eleven strings still
// compiles and leaves null pointers at its end, so a new row needs all the languages.
const std::array<Row, 8> kPlaces = {{
    {"초원", "Green Meadow", "緑の草原", "绿色草原", "綠色草原", "Đồng cỏ xanh", "Prado Verde", "Padang Hijau", "Prado Verde", "Зелёный луг", "Yeşil Çayır"},
    {"항구 마을", "Harbour Town", "港町", "港口小镇", "港口小鎮", "Thị trấn cảng", "Vila do Porto", "Kota Pelabuhan", "Pueblo del Puerto", "Портовый городок", "Liman Kasabası"},
    {"가을 숲", "Autumn Woods", "秋の森", "秋日树林", "秋日樹林", "Rừng thu", "Bosque de Outono", "Hutan Musim Gugur", "Bosque de Otoño", "Осенний лес", "Sonbahar Ormanı"},
    {"노을 언덕", "Sunset Hill", "夕焼けの丘", "夕阳山丘", "夕陽山丘", "Đồi hoàng hôn", "Colina do Pôr do Sol", "Bukit Senja", "Colina del Atardecer", "Закатный холм", "Gün Batımı Tepesi"},
    {"눈 내린 공원", "Snowy Park", "雪の公園", "雪中公园", "雪中公園", "Công viên tuyết", "Parque Nevado", "Taman Bersalju", "Parque Nevado", "Снежный парк", "Karlı Park"},
    {"별빛 축제", "Festival of Stars", "星あかりの祭り", "星光节", "星光節", "Lễ hội sao", "Festival das Estrelas", "Festival Bintang", "Festival de las Estrellas", "Праздник звёзд", "Yıldız Şenliği"},
    {"봄 정원", "Spring Garden", "春の庭", "春日花园", "春日花園", "Vườn xuân", "Jardim da Primavera", "Taman Musim Semi", "Jardín de Primavera", "Весенний сад", "Bahar Bahçesi"},
    {"사막 오아시스", "Desert Oasis", "砂漠のオアシス", "沙漠绿洲", "沙漠綠洲", "Ốc đảo sa mạc", "Oásis do Deserto", "Oasis Gurun", "Oasis del Desierto", "Оазис в пустыне", "Çöl Vahası"},
}};

const Row kDesc = {"{0} — 숨은 물건을 모두 찾아 색을 되찾아 주세요.",
                   "{0} — find everything hidden and bring the colours back.",
                   "{0}——隠れたものを全部見つけて、色を取り戻そう。",
                   "{0}——找出所有藏起来的东西，让色彩回来吧。",
                   "{0}——找出所有藏起來的東西，讓色彩回來吧。",
                   "{0} — hãy tìm mọi thứ bị giấu và mang sắc màu trở lại.",
                   "{0} — encontre tudo o que está escondido e traga as cores de volta.",
                   "{0} — temukan semua yang tersembunyi dan kembalikan warnanya.",
                   "{0}: encuentra todo lo escondido y devuelve los colores.",
                   "{0} — найди всё спрятанное и верни краски.",
                   "{0} — saklı olan her şeyi bul ve renkleri geri getir."};

// {0} is the episode number here, not a place, so this row must not be passed to Each.
const Row kSecond = {"터플의 여행, {0}번째 이야기", "Tuffle's journey, part {0}", "タッフルの旅、その{0}",
                     "塔芙的旅程·第{0}段", "塔芙的旅程·第{0}段", "Hành trình của Tuffle, phần {0}",
                     "A jornada de Tuffle, parte {0}", "Perjalanan Tuffle, bagian {0}", "El viaje de Tuffle, parte {0}",
                     "Путешествие Таффл, часть {0}", "Tuffle'ın yolculuğu, {0}. kısım"};

// {0} is the place and {1} the scene: theme 0 with scene 3 gives "Green Meadow · Scene 3".
const Row kStoryTitle = {"{0} · 장면 {1}", "{0} · Scene {1}", "{0}・場面{1}", "{0} · 场景{1}", "{0} · 場景{1}",
                         "{0} · Cảnh {1}", "{0} · Cena {1}", "{0} · Adegan {1}", "{0} · Escena {1}",
                         "{0} · Сцена {1}", "{0} · Sahne {1}"};

// These texts have no placeholders but still pass through fmt::format, so a literal brace added
// here would have to be doubled.
const std::array<Row, 4> kStory = {{
    {"색이 돌아왔어요! 멀리서 누군가 손을 흔들어요.", "The colours are back! Someone waves from far away.",
     "色が戻ってきた！遠くで誰かが手を振っている。", "色彩回来了！远处有人在挥手。", "色彩回來了！遠處有人在揮手。",
     "Màu sắc đã trở lại! Ai đó vẫy tay từ xa.", "As cores voltaram! Alguém acena de longe.",
     "Warnanya kembali! Seseorang melambai dari jauh.", "¡Los colores han vuelto! Alguien saluda a lo lejos.",
     "Краски вернулись! Кто-то машет издалека.", "Renkler geri döndü! Biri uzaktan el sallıyor."},
    {"모든 것이 제자리로 돌아왔어요. 산들바람이 지나가요.", "Everything is back in its place. A gentle breeze passes by.",
     "すべてが元の場所に戻った。やさしい風が通りすぎる。", "一切都回到了原位。微风轻轻吹过。", "一切都回到了原位。微風輕輕吹過。",
     "Mọi thứ đã về đúng chỗ. Một làn gió nhẹ thoảng qua.", "Tudo voltou ao seu lugar. Uma brisa suave passa.",
     "Semuanya kembali ke tempatnya. Angin sepoi-sepoi berlalu.", "Todo vuelve a su sitio. Pasa una brisa suave.",
     "Всё снова на своих местах. Проносится лёгкий ветерок.", "Her şey yerine döndü. Hafif bir esinti geçiyor."},
    {"모두 찾았어요. 그림이 환하게 웃어요.", "You found them all. The picture smiles in full colour.",
     "全部見つけた！絵がいっぱいの色で笑っている。", "全都找到了。画面带着色彩微笑。", "全都找到了。畫面帶著色彩微笑。",
     "Bạn đã tìm thấy tất cả. Bức tranh mỉm cười rực rỡ.", "Você encontrou tudo. A imagem sorri em cores.",
     "Kamu menemukan semuanya. Gambar tersenyum penuh warna.", "Lo encontraste todo. La imagen sonríe a todo color.",
     "Ты всё нашёл. Картинка улыбается всеми красками.", "Hepsini buldun. Resim rengârenk gülümsüyor."},
    {"멋진 하루였어요! 내일은 또 무엇을 발견할까요?", "What a day! What will we discover tomorrow?",
     "すてきな一日！明日は何が見つかるかな？", "多美好的一天！明天会发现什么呢？", "多美好的一天！明天會發現什麼呢？",
     "Một ngày tuyệt vời! Ngày mai ta sẽ khám phá gì?", "Que dia! O que vamos descobrir amanhã?",
     "Hari yang indah! Apa yang akan kita temukan besok?", "¡Qué día! ¿Qué descubriremos mañana?",
     "Вот это день! Что мы найдём завтра?", "Ne gün ama! Yarın neler keşfedeceğiz?"},
}};

// Rows are in the order the lines appear on screen. kSubtitleLines sizes this array and also sets
// how many subtitle rows AddSubtitles writes per episode.
const std::array<Row, kSubtitleLines> kSubtitles = {{
    {"여기는 {0}.", "Here we are: {0}.", "ここは{0}。", "这里是{0}。", "這裡是{0}。", "Đây là {0}.", "Chegamos: {0}.",
     "Inilah {0}.", "Aquí estamos: {0}.", "Вот и {0}.", "İşte {0}."},
    {"그런데 색이 모두 바래 버렸어요.", "But all the colours have faded away.", "でも、色がすっかりあせてしまった。",
     "可是，所有的色彩都褪去了。", "可是，所有的色彩都褪去了。", "Nhưng mọi màu sắc đã phai nhạt.",
     "Mas todas as cores desbotaram.", "Tapi semua warna telah memudar.", "Pero todos los colores se han desvanecido.",
     "Но все краски поблёкли.", "Ama bütün renkler solmuş."},
    {"숨어 있는 물건을 하나씩 찾아볼까요?", "Shall we find each hidden thing?", "隠れているものを一つずつ探そう。",
     "一起把藏起来的东西一件件找出来吧。", "一起把藏起來的東西一件件找出來吧。", "Cùng tìm từng món đồ bị giấu nhé?",
     "Vamos encontrar cada coisa escondida?", "Ayo temukan setiap benda yang tersembunyi!", "¿Buscamos cada cosa escondida?",
     "Найдём каждую спрятанную вещь?", "Saklı her şeyi birlikte bulalım mı?"},
    {"준비됐나요? 출발!", "Ready? Let's go!", "準備はいい？出発！", "准备好了吗？出发！", "準備好了嗎？出發！",
     "Sẵn sàng chưa? Đi thôi!", "Pronto? Vamos lá!", "Siap? Ayo berangkat!", "¿Listo? ¡Vamos!", "Готов? Вперёд!",
     "Hazır mısın? Haydi!"},
}};

// Wraps the theme into 0..7. Adding 8 handles negatives, because % keeps the sign in C++: 9 gives
// 1, and -1 gives 7. lang is used as it is and must be 0..10.
std::string Place(int theme, int lang) { return kPlaces[static_cast<size_t>(((theme % 8) + 8) % 8)][static_cast<size_t>(lang)]; }

// The place name differs by language, so it is looked up inside the loop, while args are the same
// for all languages and start at {1}. fmt ignores arguments that a pattern does not use, which
// lets rows without {0} or {1} come through here too.
template <class... A>
LocalText Each(const Row& row, int theme, A... args) {
  LocalText out;
  // The pattern is chosen at run time, so the compiler cannot check it: a bad placeholder throws
  // fmt::format_error when the text is made.
  for (int l = 0; l < kLanguageCount; ++l)
    out[static_cast<size_t>(l)] = fmt::format(fmt::runtime(row[static_cast<size_t>(l)]), Place(theme, l), args...);
  return out;
}

}  // namespace

// Member names under which StringIds::Add stores entries 0..10 of a LocalText; swapping two would
// file texts under the wrong language.
const std::array<const char*, kLanguageCount> kLanguageColumns = {"kor", "en", "jp", "zh_hans", "zh_hant", "vi",
                                                                   "pt", "idn", "es", "ru", "tr"};

// Walks the decimal digits from thousands to ones, writing each nonzero digit followed by its
// unit: 20 becomes 二十 and 110 becomes 一百一十. Zero, negative numbers and numbers above 9999 come
// back in ordinary decimal digits.
std::string CjkNumber(int n) {
  static const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* units[] = {"", "十", "百", "千"};
  if (n <= 0 || n > 9999) return fmt::format("{}", n);
  std::string out;
  int d[4] = {n / 1000, (n / 100) % 10, (n / 10) % 10, n % 10};
  bool zero = false;
  for (int i = 0; i < 4; ++i) {
    int u = 3 - i;
    if (d[i] == 0) {
      // A zero is only remembered, and only once something has been written. It is output before
      // the next nonzero digit, so 1005 gets a single 零 (一千零五), while the trailing zeros of 100
      // and the leading ones of 12 get none.
      zero = !out.empty();
      continue;
    }
    if (zero) out += digits[0];
    zero = false;
    // 十 alone stands for ten at the head of a number (十二, not 一十二); 一百, 一千 keep the one.
    if (!(d[i] == 1 && u == 1 && out.empty())) out += digits[d[i]];
    out += units[u];
  }
  return out;
}

// Word order around the number differs by language, so each title has its own pattern. Indices 2
// to 4 take the number in Chinese numerals, the others in digits: episode 12 with theme 3 gives
// "第十二話・夕焼けの丘" and "Chapter 12 · Sunset Hill".
LocalText EpisodeTitleText(int episode, int theme) {
  const std::string cjk = CjkNumber(episode);
  LocalText t;
  t[0] = fmt::format("제{}화 · {}", episode, Place(theme, 0));
  t[1] = fmt::format("Chapter {} · {}", episode, Place(theme, 1));
  t[2] = fmt::format("第{}話・{}", cjk, Place(theme, 2));
  t[3] = fmt::format("第{}章 · {}", cjk, Place(theme, 3));
  t[4] = fmt::format("第{}章 · {}", cjk, Place(theme, 4));
  t[5] = fmt::format("Chương {} · {}", episode, Place(theme, 5));
  t[6] = fmt::format("Capítulo {} · {}", episode, Place(theme, 6));
  t[7] = fmt::format("Bab {} · {}", episode, Place(theme, 7));
  t[8] = fmt::format("Capítulo {} · {}", episode, Place(theme, 8));
  t[9] = fmt::format("Глава {} · {}", episode, Place(theme, 9));
  t[10] = fmt::format("{}. Bölüm · {}", episode, Place(theme, 10));
  return t;
}

LocalText EpisodeDescText(int theme) { return Each(kDesc, theme); }
LocalText EpisodeSecondLineText(int episode) {
  LocalText out;
  for (int l = 0; l < kLanguageCount; ++l) out[static_cast<size_t>(l)] = fmt::format(fmt::runtime(kSecond[static_cast<size_t>(l)]), episode);
  return out;
}
LocalText StoryTitleText(int theme, int scene) { return Each(kStoryTitle, theme, scene); }
// The variant wraps into 0..3, so a caller can pass a level number: 5 picks text 1. The theme 0
// only fills Each's parameter, as these texts name no place.
LocalText StoryText(int variant) { return Each(kStory[static_cast<size_t>(((variant % 4) + 4) % 4)], 0); }
// Lines from 4 upward wrap around, but a negative line is not brought back into range, so callers
// must pass 0 or more.
LocalText SubtitleText(int theme, int line) { return Each(kSubtitles[static_cast<size_t>(line % kSubtitleLines)], theme); }

}  // namespace Contentgen
