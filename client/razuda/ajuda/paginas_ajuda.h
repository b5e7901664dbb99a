// Which page of the user's guide answers F1 where the person is. Every window, dialog and pane of
// the client has its page (a file of the guide, perhaps with an anchor); the standard dialogs the
// client opens (find, print) have theirs too. Message boxes and file dialogs take the page of the
// window that opened them.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

class QWidget;

// The page of a class of window, dialog or pane ("importacao.html", "conciliacao.html#tesouraria"),
// or empty when the class has none of its own.
QString PaginaDaClasse(std::string_view classe);

// The page for `onde` (the widget the key went to): that of the first of it, its parents and the
// windows that opened them that has one; the contents page when none has.
QString PaginaDoWidget(const QWidget* onde);

// The classes that have a page, in the guide's order.
std::vector<std::string_view> ClassesComPagina();
