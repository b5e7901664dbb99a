/*
 * Proposes pairings between statement entries and treasury entries. Prepara turns each side into
 * absolute amounts, day numbers, word ids from one shared dictionary and text numbers, indexed by
 * amount, day, number and word with the direction in each key. Avaliador scores each statement
 * entry against treasury entries reached through those indexes; when none reaches 70, treasury
 * groups of two or three adding up to it are tried, and likewise statement groups for weakly
 * paired treasury entries. Proposals near a rival sharing an entry lose points and weak ones go.
 * The rest are sorted best first, and EscolheSugestoes takes those sharing no entry.
 */
#include "client/sugestoes/sugestor.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "client/sugestoes/palavras.h"
#include "foundation/currency.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"

namespace {

// How far apart the two sides of a proposal may be dated.
constexpr int64_t kDiasNoMaximo = 62;
// The window of a group: the bank from a week after the book to a day before it.
constexpr int64_t kDiasDepoisGrupo = 7;
constexpr int64_t kDiasAntesGrupo = 1;
// A statement credit may be the book's amount less a fee of at most 5%.
constexpr int64_t kTarifaMaximaPorMil = 50;
// A pairing this good leaves no room for a group.
constexpr int kBastaParaNaoAgrupar = 70;
// A group is sought among at most this many entries of its window (three members: fewer).
constexpr size_t kMembrosParaDois = 400;
constexpr size_t kMembrosParaTres = 60;
// The most groups Somas returns for one target amount, pairs and triples together.
constexpr size_t kGruposPorLancamento = 6;
// A word or number that this many treasury entries carry names nobody in particular.
constexpr int kMaisFrequente = 20;
// A number is rare, and worth matching, only when it appears at most this many times in the
// treasury number index (NumeroRaro).
constexpr int kNumeroMaisFrequente = 3;

using Indice = std::unordered_map<uint64_t, std::vector<uint32_t>>;

// The amount, day, number or word id is shifted up one bit with the direction in the lowest: 500
// as a credit keys to 1001 and as a debit to 1000, so credits never meet debits in any index.
uint64_t Chave(int64_t valor, bool entrada) {
    return (static_cast<uint64_t>(valor) << 1) | (entrada ? 1U : 0U);
}

// One entry in the form the scoring compares: the amount without sign, the direction kept in
// entrada, and the numbers SeparaPalavras found in the history.
struct Entrada {
    int64_t valor = 0;
    int64_t dia = 0;  // calendar order of the date
    bool entrada = false;
    int32_t documento = 0;
    std::vector<uint32_t> palavras;  // ids, ascending
    std::vector<int64_t> numerosTexto;
};

// One side with its indexes.
struct Lado {
    std::vector<Entrada> entradas;
    // Positions of entries by amount and direction.
    Indice porValor;
    Indice porDia;  // each list by amount
    // By document and by each other number in the history; the document is not listed twice for
    // one entry.
    Indice porNumero;
    // By word id.
    Indice porPalavra;
};

// Gives each distinct word the next id in order of first sight, so "LUZ", "AGUA", "LUZ" get 0, 1,
// 0; both sides share one instance, so a word has the same id on each.
class Dicionario {
  public:
    uint32_t Id(const std::string& palavra) {
        // ids_.size() is read before the insertion, so a new word gets the count of words seen
        // before it; emplace leaves an existing id untouched.
        return ids_.emplace(palavra, static_cast<uint32_t>(ids_.size())).first->second;
    }

  private:
    std::unordered_map<std::string, uint32_t> ids_;
};

Lado Prepara(const std::vector<LancamentoComparavel>& lista, Dicionario& dicionario) {
    Lado lado;
    lado.entradas.reserve(lista.size());
    // i is the entry's position in lista, the index every proposal later stores.
    for (uint32_t i = 0; i < lista.size(); ++i) {
        const LancamentoComparavel& l = lista[i];
        Entrada e;
        e.valor = std::llabs(l.valor);
        e.dia = OrdemData(l.data);
        e.entrada = l.entrada;
        e.documento = l.documento;
        PalavrasDoTexto texto = SeparaPalavras(l.historico);
        for (const std::string& p : texto.palavras) {
            e.palavras.push_back(dicionario.Id(p));
        }
        std::sort(e.palavras.begin(), e.palavras.end());
        e.numerosTexto = std::move(texto.numeros);
        lado.porValor[Chave(e.valor, e.entrada)].push_back(i);
        lado.porDia[Chave(e.dia, e.entrada)].push_back(i);
        // A document of zero or less is not indexed, so entries without a document do not all
        // match each other.
        if (e.documento > 0) {
            lado.porNumero[Chave(e.documento, e.entrada)].push_back(i);
        }
        for (int64_t n : e.numerosTexto) {
            // A history number equal to the document is left out, so the entry is not listed twice
            // under one key.
            if (n != e.documento) {
                lado.porNumero[Chave(n, e.entrada)].push_back(i);
            }
        }
        for (uint32_t p : e.palavras) {
            lado.porPalavra[Chave(p, e.entrada)].push_back(i);
        }
        lado.entradas.push_back(std::move(e));
    }
    // Each day's list is sorted by amount, then position; NaJanela's early stop and the
    // upper_bound in CandidatasConciliacao rely on this order.
    for (auto& [chave, lista] : lado.porDia) {
        std::sort(lista.begin(), lista.end(), [&](uint32_t a, uint32_t b) {
            return lado.entradas[a].valor < lado.entradas[b].valor ||
                   (lado.entradas[a].valor == lado.entradas[b].valor && a < b);
        });
    }
    return lado;
}

// -3 gives "3 dias antes", 1 gives "1 dia depois", 0 gives "mesma data".
std::string Dias(int64_t d) {
    const int64_t n = std::llabs(d);
    if (d == 0) {
        return "mesma data";
    }
    return std::to_string(n) + (n == 1 ? " dia " : " dias ") + (d > 0 ? "depois" : "antes");
}

// The points of the days from the book to the bank (positive: the bank later).
int PontosDias(int64_t d) {
    // A bank one day late scores more than one day early: 0 gives 20, 1 gives 17, -1 gives 15, 4
    // gives 12, 7 gives 9, -2 or -3 give 8, 8 to 15 days either way give 0, up to 31 gives -15,
    // and further gives -35.
    if (d == 0) {
        return 20;
    }
    if (d == 1) {
        return 17;
    }
    if (d == -1) {
        return 15;
    }
    if (d >= 2 && d <= 7) {
        return static_cast<int>(16 - d);
    }
    if (d >= -3 && d <= -2) {
        return 8;
    }
    if (std::llabs(d) <= 15) {
        return 0;
    }
    return std::llabs(d) <= 31 ? -15 : -35;
}

std::string TextoValor(int64_t valor) {
    // Two decimal places through FormataValorDecimais, for the fee reason text.
    return FormataValorDecimais(CURRENCY{valor}, 2);
}

class Avaliador {
  public:
    // Frequencies count treasury entries only; chave >> 1 drops the direction bit, so credits and
    // debits carrying the same word or number add up together.
    Avaliador(const Lado& extrato, const Lado& tesouraria)
        : extrato_(extrato), tesouraria_(tesouraria) {
        for (const auto& [chave, lista] : tesouraria.porPalavra) {
            frequencia_[chave >> 1] += static_cast<int>(lista.size());
        }
        for (const auto& [chave, lista] : tesouraria.porNumero) {
            frequenciaNumero_[chave >> 1] += static_cast<int>(lista.size());
        }
    }

    // A word appearing 1 to 3 times in the treasury word index weighs 1.0, 4 to 8 times 0.6, 9 to
    // 20 times 0.3; absent or more frequent words weigh 0, so statement-only words never count in
    // PontosNome.
    double Peso(uint32_t palavra) const {
        const auto achado = frequencia_.find(palavra);
        const int n = achado == frequencia_.end() ? 0 : achado->second;
        if (n == 0 || n > kMaisFrequente) {
            return 0;
        }
        return n <= 3 ? 1.0 : n <= 8 ? 0.6 : 0.3;
    }
    // True when the number appears 1 to 3 times in the treasury number index; an unseen number is
    // not rare.
    bool NumeroRaro(int64_t n) const {
        const auto achado = frequenciaNumero_.find(n);
        return achado != frequenciaNumero_.end() && achado->second <= kNumeroMaisFrequente;
    }

    // The proposal of these entries, or one scoring 0 when their amounts do not agree.
    Sugestao Avalia(std::vector<uint32_t> extratos, std::vector<uint32_t> tesouraria) const {
        Sugestao s;
        // Sorted members give the same index lists for the same entries however they were found,
        // and the final ordering compares these lists.
        std::sort(extratos.begin(), extratos.end());
        std::sort(tesouraria.begin(), tesouraria.end());
        int64_t somaExtrato = 0;
        int64_t somaTesouraria = 0;
        for (uint32_t i : extratos) {
            somaExtrato += extrato_.entradas[i].valor;
        }
        for (uint32_t i : tesouraria) {
            somaTesouraria += tesouraria_.entradas[i].valor;
        }
        // The direction comes from the first statement member, so extratos must not be empty.
        const bool entrada = extrato_.entradas[extratos.front()].entrada;
        // Size of the larger side: 1 for a plain pairing, 2 or 3 for a group.
        const size_t membros = std::max(extratos.size(), tesouraria.size());
        int pontos = 0;
        const int64_t diferenca = somaTesouraria - somaExtrato;
        if (diferenca == 0) {
            // Exact sums earn 50 for one to one, 40 for a pair and 35 for three or more.
            pontos = membros == 1 ? 50 : membros == 2 ? 40 : 35;
            s.motivos.push_back(membros == 1
                                    ? "mesmo valor"
                                    : "soma de " + std::to_string(membros) + " lançamentos");
        } else if (membros == 1 && entrada && diferenca > 0 &&
                   diferenca * 1000 <= somaTesouraria * kTarifaMaximaPorMil) {
            pontos = 28;
            s.motivos.push_back("diferença de " + TextoValor(diferenca) + " (tarifa?)");
        } else {
            // Any other difference returns score 0 and no members, which Guarda discards.
            return s;
        }
        // The widest gap between a bank date and a book date.
        int64_t dias = 0;
        for (uint32_t i : extratos) {
            for (uint32_t j : tesouraria) {
                const int64_t d = extrato_.entradas[i].dia - tesouraria_.entradas[j].dia;
                // Keeps the sign, positive when the bank is later; on equal gaps the first pair
                // found stays.
                if (std::llabs(d) > std::llabs(dias)) {
                    dias = d;
                }
            }
        }
        pontos += PontosDias(dias);
        s.motivos.push_back(Dias(dias));
        pontos += PontosDocumento(extratos, tesouraria, s.motivos);
        pontos += PontosNome(extratos, tesouraria, entrada, s.motivos);
        // Points are clamped, so 50 + 20 + 30 + 25 = 125 becomes 100; a total at or below 0 is
        // dropped by Guarda.
        s.pontuacao = std::clamp(pontos, 0, 100);
        s.extratos = std::move(extratos);
        s.tesouraria = std::move(tesouraria);
        return s;
    }

  private:
    // Returns on the first match, trying pairs in order. Within each pair it gives 30 for equal
    // documents and 28 for a rare statement history number equal to the book document. It gives 24
    // for a rare book history number that is the statement document or in its history. So an
    // earlier pair's 24 hides a later pair's 30.
    int PontosDocumento(const std::vector<uint32_t>& extratos,
                        const std::vector<uint32_t>& tesouraria,
                        std::vector<std::string>& motivos) const {
        for (uint32_t i : extratos) {
            const Entrada& e = extrato_.entradas[i];
            for (uint32_t j : tesouraria) {
                const Entrada& t = tesouraria_.entradas[j];
                if (e.documento > 0 && e.documento == t.documento) {
                    motivos.push_back("mesmo documento " + std::to_string(e.documento));
                    return 30;
                }
                for (int64_t n : e.numerosTexto) {
                    if (NumeroRaro(n) && n == t.documento) {
                        motivos.push_back("documento " + std::to_string(n) + " no histórico");
                        return 28;
                    }
                }
                for (int64_t n : t.numerosTexto) {
                    const bool doExtrato =
                        n == e.documento || std::find(e.numerosTexto.begin(), e.numerosTexto.end(),
                                                      n) != e.numerosTexto.end();
                    if (NumeroRaro(n) && doExtrato) {
                        motivos.push_back("documento " + std::to_string(n) + " na descrição");
                        return 24;
                    }
                }
            }
        }
        return 0;
    }

    int PontosNome(const std::vector<uint32_t>& extratos, const std::vector<uint32_t>& tesouraria,
                   bool entrada, std::vector<std::string>& motivos) const {
        // The word sets of all members of each side are merged, so a group matches on any member's
        // words.
        std::set<uint32_t> doExtrato;
        for (uint32_t i : extratos) {
            doExtrato.insert(extrato_.entradas[i].palavras.begin(),
                             extrato_.entradas[i].palavras.end());
        }
        std::set<uint32_t> daTesouraria;
        for (uint32_t j : tesouraria) {
            daTesouraria.insert(tesouraria_.entradas[j].palavras.begin(),
                                tesouraria_.entradas[j].palavras.end());
        }
        double comum = 0;
        double soExtrato = 0;
        double soTesouraria = 0;
        // Each statement word adds its weight to comum when the book side also has it, else to
        // soExtrato.
        for (uint32_t p : doExtrato) {
            (daTesouraria.count(p) ? comum : soExtrato) += Peso(p);
        }
        for (uint32_t p : daTesouraria) {
            soTesouraria += doExtrato.count(p) ? 0 : Peso(p);
        }
        const char* nome = entrada ? "nome do pagador" : "nome do favorecido";
        // Shared weights of 1.0 and 0.6 make 1.6 and give 25, and one shared 0.6 word gives 10.
        // With no shared weight but at least 1 on each side alone, the names differ and 12 points
        // are lost.
        if (comum >= 1.5) {
            motivos.emplace_back(nome);
            return 25;
        }
        if (comum >= 1) {
            motivos.emplace_back(nome);
            return 20;
        }
        if (comum >= 0.5) {
            motivos.push_back(std::string("parte do ") + nome);
            return 10;
        }
        if (soExtrato >= 1 && soTesouraria >= 1) {
            motivos.emplace_back("outro nome");
            return -12;
        }
        return 0;
    }

    const Lado& extrato_;
    const Lado& tesouraria_;
    std::unordered_map<uint32_t, int> frequencia_;
    std::unordered_map<int64_t, int> frequenciaNumero_;
};

// The entries of `lado` moving `entrada` whose day lies in [de, ate] and whose amount is below
// `abaixoDe`.
std::vector<uint32_t> NaJanela(const Lado& lado, bool entrada, int64_t de, int64_t ate,
                               int64_t abaixoDe) {
    std::vector<uint32_t> membros;
    for (int64_t dia = de; dia <= ate; ++dia) {
        const auto achado = lado.porDia.find(Chave(dia, entrada));
        if (achado == lado.porDia.end()) {
            continue;
        }
        for (uint32_t i : achado->second) {
            // Day lists ascend by amount, so the first amount not below abaixoDe ends that day; an
            // entry equal to the target is never a group member.
            if (lado.entradas[i].valor >= abaixoDe) {
                break;
            }
            membros.push_back(i);
        }
    }
    return membros;
}

// Groups of two or three entries of `lado` in the window whose amounts add up to `alvo`.
std::vector<std::vector<uint32_t>> Somas(const Lado& lado, bool entrada, int64_t alvo, int64_t de,
                                         int64_t ate) {
    std::vector<uint32_t> m = NaJanela(lado, entrada, de, ate, alvo);
    std::vector<std::vector<uint32_t>> grupos;
    // Fewer than two members form no group; more than 400 are not searched at all.
    if (m.size() < 2 || m.size() > kMembrosParaDois) {
        return grupos;
    }
    const auto valor = [&](uint32_t i) { return lado.entradas[i].valor; };
    // Ascending amounts, ties by position, so the two-index walk below can move inward.
    std::sort(m.begin(), m.end(), [&](uint32_t a, uint32_t b) {
        return valor(a) < valor(b) || (valor(a) == valor(b) && a < b);
    });
    // Two members: from both ends towards the middle.
    const auto Pares = [&](size_t inicio, int64_t resto, std::vector<uint32_t> base) {
        size_t a = inicio;
        size_t b = m.size() - 1;
        while (a < b && grupos.size() < kGruposPorLancamento) {
            const int64_t soma = valor(m[a]) + valor(m[b]);
            // On a match only a moves, so each lower member pairs once. Target 300 over 100, 120,
            // 180, 200 first yields {100, 200}. Then 120 + 200 = 320 moves b down, and {120, 180}
            // follows.
            if (soma == resto) {
                std::vector<uint32_t> g = base;
                g.push_back(m[a]);
                g.push_back(m[b]);
                grupos.push_back(std::move(g));
                ++a;
            } else if (soma < resto) {
                ++a;
            } else {
                --b;
            }
        }
    };
    Pares(0, alvo, {});
    // Triples are sought only among 3 to 60 members: each m[i] is fixed and the rest of the target
    // is searched as pairs among later members, all within the shared limit of six groups.
    if (m.size() >= 3 && m.size() <= kMembrosParaTres) {
        for (size_t i = 0; i + 2 < m.size() && grupos.size() < kGruposPorLancamento; ++i) {
            Pares(i + 1, alvo - valor(m[i]), {m[i]});
        }
    }
    return grupos;
}

}  // namespace

std::vector<Sugestao> CandidatasConciliacao(const std::vector<LancamentoComparavel>& extratos,
                                            const std::vector<LancamentoComparavel>& tesouraria) {
    // One dictionary for both sides, so word ids compare across them.
    Dicionario dicionario;
    const Lado ladoExtrato = Prepara(extratos, dicionario);
    const Lado ladoTesouraria = Prepara(tesouraria, dicionario);
    const Avaliador avaliador(ladoExtrato, ladoTesouraria);

    std::vector<Sugestao> todas;
    // The best one-to-one score each treasury entry reached, which decides below whether statement
    // groups are sought for it.
    std::vector<int> melhorDaTesouraria(tesouraria.size(), 0);
    const auto Guarda = [&](Sugestao s) {
        // Proposals scoring 0 are not kept.
        if (s.pontuacao > 0) {
            todas.push_back(std::move(s));
        }
    };
    for (uint32_t i = 0; i < ladoExtrato.entradas.size(); ++i) {
        const Entrada& e = ladoExtrato.entradas[i];
        // A treasury entry reached through several indexes is scored once per statement entry.
        std::set<uint32_t> vistos;
        int melhor = 0;
        const auto Considera = [&](uint32_t j) {
            const Entrada& t = ladoTesouraria.entradas[j];
            // Entries more than 62 days apart are never scored.
            if (std::llabs(e.dia - t.dia) > kDiasNoMaximo || !vistos.insert(j).second) {
                return;
            }
            Sugestao s = avaliador.Avalia({i}, {j});
            melhor = std::max(melhor, s.pontuacao);
            melhorDaTesouraria[j] = std::max(melhorDaTesouraria[j], s.pontuacao);
            Guarda(std::move(s));
        };
        const auto Percorre = [&](const Indice& indice, uint64_t chave) {
            const auto achado = indice.find(chave);
            if (achado != indice.end()) {
                for (uint32_t j : achado->second) {
                    Considera(j);
                }
            }
        };
        // Same amount and direction first.
        Percorre(ladoTesouraria.porValor, Chave(e.valor, e.entrada));
        if (e.entrada) {
            // The book's gross amount of a settlement net of its fee, booked up to a week before.
            const int64_t maior = e.valor * 1000 / (1000 - kTarifaMaximaPorMil);
            for (int64_t dia = e.dia - kDiasDepoisGrupo; dia <= e.dia + kDiasAntesGrupo; ++dia) {
                const auto achado = ladoTesouraria.porDia.find(Chave(dia, true));
                if (achado == ladoTesouraria.porDia.end()) {
                    continue;
                }
                const std::vector<uint32_t>& doDia = achado->second;
                // Takes amounts strictly above the bank's, since equal ones came through porValor,
                // and up to maior. A credit of 9500 gives maior = 9500 * 1000 / 950 = 10000, so
                // book amounts 9501 to 10000 dated from a week before to a day after are scored.
                auto j = std::upper_bound(
                    doDia.begin(), doDia.end(), e.valor,
                    [&](int64_t v, uint32_t k) { return v < ladoTesouraria.entradas[k].valor; });
                for (; j != doDia.end() && ladoTesouraria.entradas[*j].valor <= maior; ++j) {
                    Considera(*j);
                }
            }
        }
        // Then by document, by rare history numbers and by words of nonzero weight, all in the
        // same direction.
        if (e.documento > 0) {
            Percorre(ladoTesouraria.porNumero, Chave(e.documento, e.entrada));
        }
        for (int64_t n : e.numerosTexto) {
            if (avaliador.NumeroRaro(n)) {
                Percorre(ladoTesouraria.porNumero, Chave(n, e.entrada));
            }
        }
        for (uint32_t p : e.palavras) {
            if (avaliador.Peso(p) > 0) {
                Percorre(ladoTesouraria.porPalavra, Chave(p, e.entrada));
            }
        }
        // Without a pairing of 70 or more, treasury groups adding up exactly to the bank amount
        // are tried, dated from a week before to a day after it.
        if (melhor < kBastaParaNaoAgrupar) {
            for (std::vector<uint32_t>& g :
                 Somas(ladoTesouraria, e.entrada, e.valor, e.dia - kDiasDepoisGrupo,
                       e.dia + kDiasAntesGrupo)) {
                Guarda(avaliador.Avalia({i}, std::move(g)));
            }
        }
    }
    // One treasury entry paid or received by the bank in two or three entries.
    for (uint32_t j = 0; j < ladoTesouraria.entradas.size(); ++j) {
        const Entrada& t = ladoTesouraria.entradas[j];
        // A treasury entry with a one-to-one pairing of 70 or more gets no statement groups.
        if (melhorDaTesouraria[j] >= kBastaParaNaoAgrupar) {
            continue;
        }
        // Bank entries dated from a day before to a week after the book date, in the same
        // direction, adding up to its amount.
        for (std::vector<uint32_t>& g : Somas(ladoExtrato, t.entrada, t.valor,
                                              t.dia - kDiasAntesGrupo, t.dia + kDiasDepoisGrupo)) {
            Guarda(avaliador.Avalia(std::move(g), {j}));
        }
    }

    // A proposal that shares an entry with another one scoring almost as much, or more, loses up
    // to 15 points.
    struct DoisMelhores {
        // Ids of the two highest-scoring proposals that use one entry; on equal score the earlier
        // id stays first.
        int primeiro = -1;
        int segundo = -1;
        void Soma(int id, const std::vector<Sugestao>& todas) {
            if (primeiro < 0 || todas[id].pontuacao > todas[primeiro].pontuacao) {
                segundo = primeiro;
                primeiro = id;
            } else if (segundo < 0 || todas[id].pontuacao > todas[segundo].pontuacao) {
                segundo = id;
            }
        }
        // The best other proposal of the entry: the second when id is first, else the first.
        int Rival(int id) const { return primeiro == id ? segundo : primeiro; }
    };
    std::vector<DoisMelhores> porExtrato(extratos.size());
    std::vector<DoisMelhores> porTesouraria(tesouraria.size());
    for (int id = 0; id < static_cast<int>(todas.size()); ++id) {
        for (uint32_t i : todas[id].extratos) {
            porExtrato[i].Soma(id, todas);
        }
        for (uint32_t j : todas[id].tesouraria) {
            porTesouraria[j].Soma(id, todas);
        }
    }
    // Penalties use the scores before any is applied, so the order in which proposals are visited
    // does not change them.
    std::vector<int> penalidade(todas.size(), 0);
    for (int id = 0; id < static_cast<int>(todas.size()); ++id) {
        int rival = -1;
        const auto Compara = [&](const DoisMelhores& d) {
            const int r = d.Rival(id);
            if (r >= 0 && (rival < 0 || todas[r].pontuacao > todas[rival].pontuacao)) {
                rival = r;
            }
        };
        for (uint32_t i : todas[id].extratos) {
            Compara(porExtrato[i]);
        }
        for (uint32_t j : todas[id].tesouraria) {
            Compara(porTesouraria[j]);
        }
        if (rival >= 0) {
            // 15 less the lead over the strongest rival, kept within 0..15: own 80 against 72
            // loses 7, own 90 against 70 loses nothing, own 72 against 80 loses 15.
            penalidade[id] = std::clamp(15 - (todas[id].pontuacao - todas[rival].pontuacao), 0, 15);
        }
    }
    std::vector<Sugestao> feitas;
    for (size_t id = 0; id < todas.size(); ++id) {
        Sugestao& s = todas[id];
        // A penalty of 8 or more means a rival within 7 points or ahead, and this is stated in the
        // reasons.
        if (penalidade[id] >= 8) {
            s.motivos.emplace_back("há outro parecido");
        }
        s.pontuacao = std::max(0, s.pontuacao - penalidade[id]);
        if (s.pontuacao >= kPontuacaoMinima) {
            feitas.push_back(std::move(s));
        }
    }
    // Score descending, then the statement index lists and the treasury lists compared
    // lexicographically, so equal scores come out in a fixed order.
    std::stable_sort(feitas.begin(), feitas.end(), [](const Sugestao& a, const Sugestao& b) {
        return a.pontuacao > b.pontuacao ||
               (a.pontuacao == b.pontuacao &&
                (a.extratos < b.extratos ||
                 (a.extratos == b.extratos && a.tesouraria < b.tesouraria)));
    });
    return feitas;
}

std::vector<size_t> EscolheSugestoes(const std::vector<Sugestao>& candidatas, size_t extratos,
                                     size_t tesouraria,
                                     const std::function<bool(size_t)>& disponivel) {
    // Greedy in list order: with candidates best first, each entry goes to the highest-ranked
    // proposal that is still free and available.
    std::vector<bool> extratoUsado(extratos, false);
    std::vector<bool> tesourariaUsada(tesouraria, false);
    std::vector<size_t> escolhidas;
    for (size_t id = 0; id < candidatas.size(); ++id) {
        const Sugestao& s = candidatas[id];
        const bool livre =
            std::none_of(s.extratos.begin(), s.extratos.end(),
                         [&](uint32_t i) { return i >= extratos || extratoUsado[i]; }) &&
            std::none_of(s.tesouraria.begin(), s.tesouraria.end(),
                         [&](uint32_t j) { return j >= tesouraria || tesourariaUsada[j]; });
        // An index past the given counts makes a proposal unusable; disponivel is asked only about
        // free proposals.
        if (!livre || !disponivel(id)) {
            continue;
        }
        for (uint32_t i : s.extratos) {
            extratoUsado[i] = true;
        }
        for (uint32_t j : s.tesouraria) {
            tesourariaUsada[j] = true;
        }
        escolhidas.push_back(id);
    }
    return escolhidas;
}
