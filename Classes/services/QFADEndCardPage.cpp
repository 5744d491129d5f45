/*
 * Reads markup in one forward pass and turns it into a title, lines of text and buttons, without
 * building a tree. Text goes to one of three places: the title, the label of the innermost open
 * element that is a button or has a data-text id, or the current line. Tags of block elements end
 * that line. Closing an open element settles its label and passes it on as a button, as part of
 * the enclosing label or as part of the line.
 */
#include "services/QFADEndCardPage.h"

#include <algorithm>
#include <cctype>

namespace {

// Changes bytes one for one, so an offset found in the lowered copy is valid in the original;
// attribute() and read() search one and cut from the other.
std::string lower(std::string text)
{
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value of name="..." (or '...') in a tag's text; empty when absent.
std::string attribute(const std::string& tag, const std::string& name)
{
  const std::string low = lower(tag);
  size_t at = 0;
  while ((at = low.find(name, at)) != std::string::npos) {
    // Whitespace must come before the name, so a search for "href" does not stop at "data-href".
    // The name has to be given in lower case, as it is compared with the lowered tag.
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(low[at - 1]));
    size_t next = at + name.size();
    while (next < low.size() && low[next] == ' ') ++next;
    if (starts && next < low.size() && low[next] == '=') {
      ++next;
      while (next < low.size() && low[next] == ' ') ++next;
      if (next < low.size() && (low[next] == '"' || low[next] == '\'')) {
        // The value ends at the same kind of quote that opened it, so onclick="f('x')" keeps its
        // inner quotes. It is cut from the original tag to keep its case.
        const size_t end = tag.find(tag[next], next + 1);
        return end == std::string::npos ? std::string() : tag.substr(next + 1, end - next - 1);
      }
      // An unquoted value ends at the first space, ">" or "/".
      const size_t end = tag.find_first_of(" >/", next);
      return tag.substr(next, end == std::string::npos ? std::string::npos : end - next);
    }
    at = next;
  }
  return {};
}

// Goes over the text once and does not look again at what it wrote: "&amp;lt;" becomes "&lt;", not
// "<". An entity outside the table stays as it is.
std::string decoded(const std::string& text)
{
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, plain] : kEntities) {
        if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += plain;
          i += std::char_traits<char>::length(entity);
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Entities are decoded first so that "&nbsp;" folds like other white space. A space is only noted
// and then written before the next visible character, so none is left at either end: " Play&nbsp;
// now " gives "Play now".
std::string collapsed(const std::string& text)
{
  std::string out;
  bool space = false;
  for (char c : decoded(text)) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

bool isBlock(const std::string& name)
{
  static const char* const kBlocks[] = {"p", "div", "br", "h1", "h2", "h3", "h4", "h5", "h6", "li", "tr", "section", "body"};
  return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const char* block) { return name == block; });
}

struct Tag {
  std::string name;  // lower case, without "/"
  std::string text;  // the whole tag
  bool closing = false;
  size_t end = 0;    // just past ">"
};

// Fills the tag from the "<" at the given offset; false when no ">" follows. "</H1 >" gives the
// name "h1" with closing set. The "!" is accepted so that a doctype gets a name of its own.
bool tagAt(const std::string& html, size_t at, Tag& tag)
{
  const size_t close = html.find('>', at);
  if (close == std::string::npos) return false;
  tag.text = html.substr(at, close - at + 1);
  size_t name = at + 1;
  tag.closing = name < html.size() && html[name] == '/';
  if (tag.closing) ++name;
  size_t stop = name;
  while (stop < close && (std::isalnum(static_cast<unsigned char>(html[stop])) || html[stop] == '!')) ++stop;
  tag.name = lower(html.substr(name, stop - name));
  tag.end = close + 1;
  return true;
}

}  // namespace

QFADEndCardPage QFADEndCardPage::read(const std::string& source, const std::function<std::string(const std::string&)>& lookup)
{
  const std::string html = source.substr(0, kMaxBytes);
  const std::string low = lower(html);
  QFADEndCardPage page;
  std::string line;
  auto endLine = [&] {
    // Blocks that hold only white space add no line, so nested block tags can each call this.
    std::string text = collapsed(line);
    if (!text.empty()) page.lines.push_back(text);
    line.clear();
  };
  // The element being read as a button (its text goes to the label), or as a text of the table.
  struct Open {
    std::string name;
    bool button = false;
    Action action = Action::Download;
    std::string label;
    std::string textId;
  };
  // Used as a stack: only buttons and data-text elements are pushed, and text goes to the last
  // one.
  std::vector<Open> open;
  bool inTitle = false;
  for (size_t at = 0; at < html.size();) {
    if (html[at] != '<') {
      const size_t next = std::min(html.find('<', at), html.size());
      const std::string text = html.substr(at, next - at);
      // The title is tested first, so its text never shows up among the lines.
      if (inTitle) {
        page.title += text;
      } else if (!open.empty() && (open.back().button || !open.back().textId.empty())) {
        open.back().label += text;
      } else {
        line += text;
      }
      at = next;
      continue;
    }
    if (low.compare(at, 4, "<!--") == 0) {
      const size_t end = low.find("-->", at + 4);
      at = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    Tag tag;
    // A tag without its ">", which the size limit can cause by cutting the page, ends the reading;
    // the text gathered so far is still flushed below.
    if (!tagAt(html, at, tag)) break;
    at = tag.end;
    if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
      // Script and style content is skipped unread, as a "<" in it would be taken for a tag.
      // Reading goes on at the closing tag, which matches nothing and is passed over.
      const size_t end = low.find("</" + tag.name, at);
      at = end == std::string::npos ? html.size() : end;
      continue;
    }
    if (tag.name == "title") {
      inTitle = !tag.closing;
      continue;
    }
    if (!tag.closing) {
      // Both attributes are searched, since a link can call the function from its href as well as
      // from onclick.
      const std::string call = attribute(tag.text, "onclick") + " " + attribute(tag.text, "href");
      const std::string textId = attribute(tag.text, "data-text");
      const bool download = call.find(std::string(kDownloadFunction) + "(") != std::string::npos;
      const bool reload = call.find(std::string(kReloadFunction) + "(") != std::string::npos;
      const bool selfClosing = tag.text.size() > 1 && tag.text[tag.text.size() - 2] == '/';
      // A self-closed tag or a "br" has no closing tag to pop it, so opening it would draw all
      // later text into its label.
      if ((download || reload || !textId.empty()) && !selfClosing && tag.name != "br") {
        if (isBlock(tag.name)) endLine();
        // Download wins when both functions are called. An element with only a data-text id also
        // gets Reload here, but its action is not read because button is false.
        open.push_back({tag.name, download || reload, download ? Action::Download : Action::Reload, "", textId});
        continue;
      }
      // Inline tags do not break the line: "<p>Big <b>sale</b></p>" gives the single line "Big
      // sale".
      if (isBlock(tag.name)) endLine();
      continue;
    }
    if (!open.empty() && open.back().name == tag.name) {
      Open done = open.back();
      open.pop_back();
      std::string text = collapsed(done.label);
      if (!done.textId.empty() && lookup) {
        const std::string table = lookup(done.textId);
        // The markup's own text stays when the table has no text for the id.
        if (!table.empty()) text = table;
      }
      if (done.button) {
        page.buttons.push_back({done.action, text});
      } else if (!open.empty()) {
        // A text inside a button becomes part of its label: for a span with data-text inside a
        // link that calls iOSDownload, the span's text is added to the link's label and the link
        // then closes as the button.
        open.back().label += " " + text;
      } else {
        line += " " + text;
        if (isBlock(done.name)) endLine();
      }
      continue;
    }
    if (isBlock(tag.name)) endLine();
  }
  // Text after the last block tag has no tag to end its line.
  endLine();
  page.title = collapsed(page.title);
  return page;
}
