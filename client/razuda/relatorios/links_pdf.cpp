/*
 * Reads just enough PDF syntax to find the URI links on each page. DocumentoPdf locates the last
 * "startxref", reads the "xref" table at that offset into object offsets and keeps the trailer.
 * Leitor tokenizes names, strings, numbers, references, arrays and dictionaries at a given offset.
 * Paginas follows the trailer's Root to Pages and walks the page tree, carrying each node's
 * MediaBox down to its children. For each leaf it keeps the Link annotations whose action is a
 * URI, converting their rectangles to a top-left origin. A file whose startxref does not lead to
 * an "xref" table and a dictionary trailer yields no pages.
 */
#include "client/razuda/relatorios/links_pdf.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>

namespace {

// Nesting deeper than this (dictionaries, arrays, page tree levels) is not a report's PDF.
constexpr int kProfundidadeMaxima = 32;

// Only the members matching tipo carry meaning: numero for Numero; texto for Nome, Texto and
// Palavra; itens for Lista; chaves for Dicionario; objeto for Referencia. A default Valor is Nulo,
// which is what failed lookups return.
struct Valor {
    enum class Tipo { Nulo, Numero, Nome, Texto, Lista, Dicionario, Referencia, Palavra };
    Tipo tipo = Tipo::Nulo;
    double numero = 0;
    std::string texto;  // a name (without "/"), a string's bytes or a keyword
    std::vector<Valor> itens;
    std::vector<std::pair<std::string, Valor>> chaves;
    int objeto = 0;

    // A linear search in file order; when a key repeats, the first occurrence wins.
    const Valor* Chave(std::string_view nome) const {
        for (const auto& [chave, valor] : chaves) {
            if (chave == nome) {
                return &valor;
            }
        }
        return nullptr;
    }
    bool EhNome(std::string_view nome) const { return tipo == Tipo::Nome && texto == nome; }
};

// '\0' is included, which also makes the past-the-end value of Em look like whitespace.
bool Espaco(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool Delimitador(char c) {
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

// Returns -1 for any character that is not a hex digit, which TextoHex tests to tell whitespace
// from bad input.
int ValorHex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the objects' syntax from a position of the file.
class Leitor {
  public:
    Leitor(std::string_view pdf, size_t inicio) : pdf_(pdf), pos_(inicio) {}

    // Dispatches on the first character after whitespace and comments. "<<" is tested before "<"
    // so dictionaries are not read as hex strings. A leading sign, dot or digit may also begin a
    // reference. Anything else is read as a bare keyword such as true or null. A stray delimiter
    // like ')' gives an empty word and fails, as does nesting deeper than kProfundidadeMaxima.
    bool Le(Valor* v, int profundidade = 0) {
        PulaEspacos();
        if (pos_ >= pdf_.size() || profundidade > kProfundidadeMaxima) {
            return false;
        }
        const char c = pdf_[pos_];
        if (c == '/') {
            ++pos_;
            v->tipo = Valor::Tipo::Nome;
            // The name is the raw bytes up to the next whitespace or delimiter; "#xx" sequences
            // are kept as they are.
            v->texto = Palavra();
            return true;
        }
        if (c == '(') {
            v->tipo = Valor::Tipo::Texto;
            return TextoLiteral(&v->texto);
        }
        if (c == '<' && Em(pos_ + 1) == '<') {
            pos_ += 2;
            return Dicionario(v, profundidade);
        }
        if (c == '<') {
            v->tipo = Valor::Tipo::Texto;
            return TextoHex(&v->texto);
        }
        if (c == '[') {
            ++pos_;
            return Lista(v, profundidade);
        }
        if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            return Numero(v);
        }
        const std::string palavra = Palavra();
        if (palavra.empty()) {
            return false;
        }
        v->tipo = Valor::Tipo::Palavra;
        v->texto = palavra;
        return true;
    }

    // The next token as a whole number; false (position kept) when it is not one.
    bool Inteiro(long long* n) {
        // Accepts unsigned digits only, and only when they end at whitespace, a delimiter or the
        // end of the data. Example: "12 0 R" gives 12, while "12.5" and "-3" fail. Out-of-range
        // values fail too, via from_chars. On failure the position is restored, so callers can try
        // another reading.
        const size_t antes = pos_;
        PulaEspacos();
        const size_t inicio = pos_;
        while (pos_ < pdf_.size() && pdf_[pos_] >= '0' && pdf_[pos_] <= '9') {
            ++pos_;
        }
        const auto [fim, erro] = std::from_chars(pdf_.data() + inicio, pdf_.data() + pos_, *n);
        if (pos_ == inicio || erro != std::errc() ||
            (pos_ < pdf_.size() && !Espaco(pdf_[pos_]) && !Delimitador(pdf_[pos_]))) {
            pos_ = antes;
            return false;
        }
        return true;
    }

    // The next token is this keyword.
    bool PalavraChave(std::string_view palavra) {
        const size_t antes = pos_;
        PulaEspacos();
        if (Palavra() == palavra) {
            return true;
        }
        pos_ = antes;
        return false;
    }

  private:
    // Returns '\0' past the end, so lookahead like "<<" or ">>" needs no separate bounds check.
    char Em(size_t i) const { return i < pdf_.size() ? pdf_[i] : '\0'; }

    // A '%' comment runs to the end of its line and is skipped like whitespace.
    void PulaEspacos() {
        while (pos_ < pdf_.size()) {
            if (Espaco(pdf_[pos_])) {
                ++pos_;
            } else if (pdf_[pos_] == '%') {
                while (pos_ < pdf_.size() && pdf_[pos_] != '\n' && pdf_[pos_] != '\r') {
                    ++pos_;
                }
            } else {
                return;
            }
        }
    }

    // Empty when the position is already on a delimiter or at the end.
    std::string Palavra() {
        const size_t inicio = pos_;
        while (pos_ < pdf_.size() && !Espaco(pdf_[pos_]) && !Delimitador(pdf_[pos_])) {
            ++pos_;
        }
        return std::string(pdf_.substr(inicio, pos_ - inicio));
    }

    // First tries "object generation R" and makes a reference when all three tokens are present;
    // otherwise it rewinds and parses the whole word as a double. Examples: "3 0 R" gives
    // reference 3, and "-1.5" gives -1.5. A leading '+' is skipped because from_chars does not
    // accept it. The object number is capped at INT32_MAX to fit objeto.
    bool Numero(Valor* v) {
        const size_t inicio = pos_;
        long long objeto = 0;
        long long geracao = 0;
        if (Inteiro(&objeto) && Inteiro(&geracao) && PalavraChave("R")) {
            v->tipo = Valor::Tipo::Referencia;
            v->objeto = static_cast<int>(std::min<long long>(objeto, INT32_MAX));
            return true;
        }
        pos_ = inicio;
        const std::string palavra = Palavra();
        double numero = 0;
        const auto [fim, erro] =
            std::from_chars(palavra.data() + (palavra.starts_with('+') ? 1 : 0),
                            palavra.data() + palavra.size(), numero);
        if (erro != std::errc() || fim != palavra.data() + palavra.size()) {
            return false;
        }
        v->tipo = Valor::Tipo::Numero;
        v->numero = numero;
        return true;
    }

    // Parentheses nested inside the string are balanced and kept as text. Only the matching ')'
    // ends it; reaching the end of the data first fails.
    bool TextoLiteral(std::string* texto) {
        ++pos_;
        int abertos = 1;
        while (pos_ < pdf_.size()) {
            const char c = pdf_[pos_++];
            if (c == '(') {
                ++abertos;
            } else if (c == ')' && --abertos == 0) {
                return true;
            } else if (c == '\\') {
                Escape(texto);
                continue;
            }
            texto->push_back(c);
        }
        return false;
    }

    // Handles the standard single-letter escapes. A backslash before a line end drops the line
    // end, and one to three octal digits become a byte, so "\101" gives 65. Any other escaped
    // character is kept as itself, so "\(" gives "(".
    void Escape(std::string* texto) {
        const char c = Em(pos_++);
        switch (c) {
            case 'n':
                texto->push_back('\n');
                return;
            case 'r':
                texto->push_back('\r');
                return;
            case 't':
                texto->push_back('\t');
                return;
            case 'b':
                texto->push_back('\b');
                return;
            case 'f':
                texto->push_back('\f');
                return;
            case '\r':
                // A backslash followed by CR LF is consumed as one line continuation.
                pos_ += Em(pos_) == '\n' ? 1 : 0;
                return;
            case '\n':
                return;
            default:
                break;
        }
        if (c >= '0' && c <= '7') {
            int octal = c - '0';
            for (int i = 0; i < 2 && Em(pos_) >= '0' && Em(pos_) <= '7'; ++i) {
                octal = octal * 8 + (pdf_[pos_++] - '0');
            }
            texto->push_back(static_cast<char>(octal & 0xFF));
            return;
        }
        texto->push_back(c);
    }

    // Whitespace between digits is ignored. An odd last digit is padded with zero, so "<4>" gives
    // the byte 0x40. Any other character fails.
    bool TextoHex(std::string* texto) {
        ++pos_;
        int alto = -1;
        while (pos_ < pdf_.size()) {
            const char c = pdf_[pos_++];
            if (c == '>') {
                if (alto >= 0) {
                    texto->push_back(static_cast<char>(alto << 4));
                }
                return true;
            }
            const int h = ValorHex(c);
            if (h < 0) {
                if (!Espaco(c)) {
                    return false;
                }
            } else if (alto < 0) {
                alto = h;
            } else {
                texto->push_back(static_cast<char>((alto << 4) | h));
                alto = -1;
            }
        }
        return false;
    }

    // Keys must be names. Each key and its value are read one level deeper, and the dictionary
    // ends at ">>".
    bool Dicionario(Valor* v, int profundidade) {
        v->tipo = Valor::Tipo::Dicionario;
        for (;;) {
            PulaEspacos();
            if (Em(pos_) == '>' && Em(pos_ + 1) == '>') {
                pos_ += 2;
                return true;
            }
            Valor chave;
            Valor valor;
            if (!Le(&chave, profundidade + 1) || chave.tipo != Valor::Tipo::Nome ||
                !Le(&valor, profundidade + 1)) {
                return false;
            }
            v->chaves.emplace_back(std::move(chave.texto), std::move(valor));
        }
    }

    // Items are read one level deeper until ']', which is checked before Le because Le cannot read
    // it.
    bool Lista(Valor* v, int profundidade) {
        v->tipo = Valor::Tipo::Lista;
        for (;;) {
            PulaEspacos();
            if (Em(pos_) == ']') {
                ++pos_;
                return true;
            }
            Valor item;
            if (!Le(&item, profundidade + 1)) {
                return false;
            }
            v->itens.push_back(std::move(item));
        }
    }

    std::string_view pdf_;
    size_t pos_;
};

// The file's objects through its cross-reference table.
class DocumentoPdf {
  public:
    // The integer after the last "startxref" (9 characters long) is the byte offset of the table.
    // A missing keyword or an offset outside the data leaves no objects and an empty trailer.
    explicit DocumentoPdf(std::string_view pdf) : pdf_(pdf) {
        const size_t inicio = pdf.rfind("startxref");
        long long posicao = 0;
        Leitor leitor(pdf, inicio == std::string_view::npos ? pdf.size() : inicio + 9);
        if (inicio == std::string_view::npos || !leitor.Inteiro(&posicao) || posicao < 0 ||
            static_cast<size_t>(posicao) >= pdf.size()) {
            return;
        }
        LeTabela(static_cast<size_t>(posicao));
    }

    const Valor& Trailer() const { return trailer_; }

    // A reference's object; any other value as it is.
    Valor Resolve(const Valor& v) const {
        if (v.tipo != Valor::Tipo::Referencia) {
            return v;
        }
        const auto achado = posicoes_.find(v.objeto);
        Valor objeto;
        long long numero = 0;
        long long geracao = 0;
        if (achado == posicoes_.end()) {
            return objeto;
        }
        Leitor leitor(pdf_, achado->second);
        if (!leitor.Inteiro(&numero) || numero != v.objeto || !leitor.Inteiro(&geracao) ||
            !leitor.PalavraChave("obj") || !leitor.Le(&objeto)) {
            return Valor{};
        }
        return objeto;
    }

  private:
    // Reads subsections of "first count" followed by count entries of "offset generation n|f".
    // In-use entries with an offset inside the data are recorded, and free entries are skipped.
    // The loop stops at the first token that is not an integer, normally "trailer". emplace keeps
    // the first offset seen for an object number.
    void LeTabela(size_t posicao) {
        Leitor leitor(pdf_, posicao);
        if (!leitor.PalavraChave("xref")) {
            return;
        }
        long long primeiro = 0;
        long long quantidade = 0;
        while (leitor.Inteiro(&primeiro) && leitor.Inteiro(&quantidade)) {
            for (long long i = 0; i < quantidade; ++i) {
                long long deslocamento = 0;
                long long geracao = 0;
                if (!leitor.Inteiro(&deslocamento) || !leitor.Inteiro(&geracao)) {
                    return;
                }
                if (leitor.PalavraChave("n") && deslocamento >= 0 &&
                    static_cast<size_t>(deslocamento) < pdf_.size()) {
                    posicoes_.emplace(static_cast<int>(primeiro + i),
                                      static_cast<size_t>(deslocamento));
                } else if (!leitor.PalavraChave("f")) {
                    return;
                }
            }
        }
        // A trailer that is missing or not a dictionary is reset to Nulo, so the "Root" lookup in
        // Paginas finds nothing.
        if (!leitor.PalavraChave("trailer") || !leitor.Le(&trailer_) ||
            trailer_.tipo != Valor::Tipo::Dicionario) {
            trailer_ = Valor{};
        }
    }

    std::string_view pdf_;
    std::map<int, size_t> posicoes_;
    Valor trailer_;
};

// Requires exactly four direct numbers; items that are references are not resolved and make it
// fail.
bool Numeros(const Valor& lista, double (&n)[4]) {
    if (lista.tipo != Valor::Tipo::Lista || lista.itens.size() != 4) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (lista.itens[i].tipo != Valor::Tipo::Numero) {
            return false;
        }
        n[i] = lista.itens[i].numero;
    }
    return true;
}

class Paginas {
  public:
    explicit Paginas(const DocumentoPdf& documento) : documento_(documento) {}

    // Moves the collected links out, so each Paginas object yields its result once.
    std::vector<std::vector<LinkPdf>> Le() {
        const Valor* raiz = documento_.Trailer().Chave("Root");
        if (raiz != nullptr) {
            const Valor catalogo = documento_.Resolve(*raiz);
            if (const Valor* paginas = catalogo.Chave("Pages"); paginas != nullptr) {
                Visita(*paginas, {0, 0, 0, 0}, 0);
            }
        }
        return std::move(links_);
    }

  private:
    // visitados_ stops cycles through referenced nodes, and the depth limit stops deep direct
    // nesting. A node's MediaBox replaces the inherited one; the root inherits an empty box. A
    // node with Kids or Type /Pages is walked as an intermediate node. Any other node is a page
    // and adds one entry, even when it has no links, so the entries follow the page tree order.
    void Visita(const Valor& referencia, const QRectF& caixaHerdada, int profundidade) {
        if (profundidade > kProfundidadeMaxima || (referencia.tipo == Valor::Tipo::Referencia &&
                                                   !visitados_.insert(referencia.objeto).second)) {
            return;
        }
        const Valor no = documento_.Resolve(referencia);
        QRectF caixa = caixaHerdada;
        double n[4];
        if (const Valor* midia = no.Chave("MediaBox"); midia != nullptr && Numeros(*midia, n)) {
            // normalized makes the box valid whatever order its corners were given in.
            caixa = QRectF(QPointF(n[0], n[1]), QPointF(n[2], n[3])).normalized();
        }
        const Valor* filhos = no.Chave("Kids");
        const Valor* tipo = no.Chave("Type");
        if (filhos != nullptr || (tipo != nullptr && tipo->EhNome("Pages"))) {
            // Kids may itself be a reference to the array, so it is resolved first.
            const Valor lista = filhos ? documento_.Resolve(*filhos) : Valor{};
            for (const Valor& filho : lista.itens) {
                Visita(filho, caixa, profundidade + 1);
            }
            return;
        }
        links_.push_back(LinksDaPagina(no, caixa));
    }

    // Skips any annotation that is not a Link with a four-number Rect and an action whose S is
    // /URI and whose URI is a string. Rectangles are moved to a top-left origin relative to the
    // page box. Example: box [0 0 612 792] and Rect [72 700 172 714] give (72, 78, 100, 14), since
    // 792 − 714 = 78.
    std::vector<LinkPdf> LinksDaPagina(const Valor& pagina, const QRectF& caixa) const {
        std::vector<LinkPdf> links;
        const Valor* anotacoes = pagina.Chave("Annots");
        if (anotacoes == nullptr) {
            return links;
        }
        for (const Valor& item : documento_.Resolve(*anotacoes).itens) {
            const Valor anotacao = documento_.Resolve(item);
            const Valor* subtipo = anotacao.Chave("Subtype");
            const Valor* retangulo = anotacao.Chave("Rect");
            const Valor* acao = anotacao.Chave("A");
            double n[4];
            if (subtipo == nullptr || !subtipo->EhNome("Link") || retangulo == nullptr ||
                acao == nullptr || !Numeros(*retangulo, n)) {
                continue;
            }
            const Valor a = documento_.Resolve(*acao);
            const Valor* s = a.Chave("S");
            const Valor* uri = a.Chave("URI");
            if (s == nullptr || !s->EhNome("URI") || uri == nullptr ||
                uri->tipo != Valor::Tipo::Texto) {
                continue;
            }
            const QRectF r = QRectF(QPointF(n[0], n[1]), QPointF(n[2], n[3])).normalized();
            links.push_back({QRectF(r.left() - caixa.left(), caixa.bottom() - r.bottom(), r.width(),
                                    r.height()),
                             uri->texto});
        }
        return links;
    }

    const DocumentoPdf& documento_;
    std::set<int> visitados_;
    std::vector<std::vector<LinkPdf>> links_;
};

}  // namespace

// Gives one vector of links per page in page-tree order, and an empty result when the table or
// trailer cannot be read. The text is only read during this call.
std::vector<std::vector<LinkPdf>> LeLinksPdf(std::string_view pdf) {
    const DocumentoPdf documento(pdf);
    return Paginas(documento).Le();
}
