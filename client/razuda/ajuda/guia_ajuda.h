// The user's guide as files: where it is, its table of contents and its search. The guide is a
// folder of HTML pages (UTF-8) in the installation's "Ajuda" folder, under the module's code
// ("CL"); the pages' screenshots are in its "capturas" folder and may be missing.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The guide's folder: "CL" in the installation's "Ajuda" folder when it holds the guide,
// otherwise the guide installed with the programs (share/vozerovire/ajuda/CL beside the program's
// folder); empty when neither has it.
QString PastaDoGuia();

inline constexpr const char* kPaginaInicial = "index.html";

// One line of the table of contents: a heading (no page) or a page with its title.
struct ItemConteudo {
    QString titulo;
    QString pagina;  // empty for a heading
};

// The table of contents of the guide in `pasta`, read from its first page: its headings (h2) and
// the links marked class="conteudo", in order.
std::vector<ItemConteudo> LeConteudo(const QString& pasta);

// A page as the help window shows it: the figures (<p class="figura">) whose image is missing
// are left out, so a guide without its screenshots still reads well.
QString PaginaSemFigurasAusentes(const QString& html, const QString& pastaDaPagina);

// A page found by a search: its file and title.
struct ResultadoBusca {
    QString pagina;
    QString titulo;
};

// The search of the guide: the pages whose text holds every word asked, without regard to case
// or accents. The pages are read once, on the first search.
class BuscaAjuda {
  public:
    explicit BuscaAjuda(QString pasta) : pasta_(std::move(pasta)) {}
    std::vector<ResultadoBusca> Procura(const QString& texto);

  private:
    struct PaginaLida {
        QString arquivo;
        QString titulo;
        QString texto;  // plain text, folded
    };
    QString pasta_;
    bool lidas_ = false;
    std::vector<PaginaLida> paginas_;
};

// Lower case without accents, for comparing what a person types with the guide's text.
QString DobraTexto(const QString& texto);
