// The fields of the import layout being edited: the field kinds of the "Nome do Campo:" list, the
// rows of the field grid with their start, end and place in the list, the checks that "Adicionar"
// and "Alterar" make of the inputs, and the writing of the rows over the field records the layout
// had in the store when it was loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_importacao.h"

// Kind codes of the field-kind list; each sets one flag of the field record.
enum TipoCampoLeiaute : int {
    kSemTipo = -1,
    kTipoData = 0,
    kTipoDocumento = 1,
    kTipoDesconsiderar = 2,
    kTipoSinal = 3,
    kTipoValor = 4,
    kTipoCodigoMovimento = 5,
    kTipoHistoricoMovimento = 6,
};
inline constexpr int kQuantidadeTipos = 7;

// "Data", "Documento", ... (UTF-8); empty for kSemTipo.
std::string NomeTipoCampo(int tipo);
// The kind of the first flag set, in the order Data, Documento, Desconsiderar, Sinal, Valor,
// Código Movimento, Histórico Movimento; kSemTipo when none is set.
int TipoDoCampo(const _REGEXTLAYFIXOPS& campo);
// A field of that kind and size with the order typed as its number; a number that does not fit in
// a byte is kept as 0.
_REGEXTLAYFIXOPS MontaCampo(int ordem, int tamanho, int tipo);

// One row of the field grid.
struct LinhaCampoLeiaute {
    _REGEXTLAYFIXOPS campo{};
    int inicio = 0;  // 1 + the sizes of the rows before it
    int fim = 0;     // the sizes of the rows up to and including it
    int ordem = 0;   // place in the list, 1 for the first
};

// Where the focus goes when the inputs are refused.
enum class EntradaCampo { Ordem, Tamanho, Tipo };

// What "Adicionar" or "Alterar" makes of the inputs. Refused: the module's message and the input
// concerned. Accepted: the row concerned (Adicionar: the row the new one goes before, -1 to append
// it; Alterar: the row replaced) and whether the user must confirm first.
struct AvaliacaoCampo {
    uint32_t mensagem = 0;
    EntradaCampo foco = EntradaCampo::Ordem;
    int indice = -1;
    bool confirmar = false;
    _REGEXTLAYFIXOPS campo{};
    bool Aceita() const { return mensagem == 0; }
};

class CamposLeiaute {
  public:
    const std::vector<LinhaCampoLeiaute>& Linhas() const { return linhas_; }
    int Quantidade() const { return static_cast<int>(linhas_.size()); }

    // The fields in the store's order.
    void Carrega(const std::vector<_REGEXTLAYFIXOPS>& campos);
    void Limpa();

    // The row with that order; -1 when none.
    int IndiceDaOrdem(int ordem) const;
    // The last row's order + 1 (1 with no rows).
    int ProximaOrdem() const { return Quantidade() + 1; }

    // "Adicionar" with the order, size and kind typed.
    AvaliacaoCampo AvaliaInclusao(int ordem, int tamanho, int tipo) const;
    // "Alterar" with the inputs typed while row `atual` is the current one (-1 for none).
    AvaliacaoCampo AvaliaAlteracao(int ordem, int tamanho, int tipo, int atual) const;

    // Puts the field before row `indice` (-1 appends); gives the new row's index.
    int Insere(int indice, const _REGEXTLAYFIXOPS& campo);
    void Substitui(int indice, const _REGEXTLAYFIXOPS& campo);
    void Remove(int indice);

  private:
    // Refused size or kind; 0 when both are good.
    static AvaliacaoCampo ConfereEntradas(int tamanho, int tipo);
    // Another row than `exceto` has that kind and the kind may not repeat.
    bool TipoRepetido(int tipo, int exceto) const;
    void Recalcula();

    std::vector<LinhaCampoLeiaute> linhas_;
};

// One write of the field records when a layout is saved.
struct GravacaoCampo {
    enum Acao { Regrava, Acrescenta, Exclui };
    Acao acao = Regrava;
    int32_t posicao = 0;  // the stored record (0 for Acrescenta)
    _REGEXTLAYFIXOPS campo{};
};

// The writes that make the layout's live fields in the store equal to the rows, given the record
// positions of the fields as loaded (in the store's order): the first rows rewrite the stored
// records in order, further rows are appended to the layout's chain and stored records left over
// are deleted.
std::vector<GravacaoCampo> PlanoGravacao(const std::vector<LinhaCampoLeiaute>& linhas,
                                         const std::vector<int32_t>& posicoes);

// Writes the rows of layout `leiaute`, stopping at the first failure. `posicoes` follows the
// store: appended fields join it and deleted ones leave it, so that a later save writes nothing
// twice. Gives S_OK, or the failing call's HRESULT with its error code in `codigoErro`.
HRESULT GravaCamposLeiaute(ITQCL_ImportacaoCBN& leiautes, int32_t leiaute,
                           const std::vector<LinhaCampoLeiaute>& linhas,
                           std::vector<int32_t>& posicoes, uint32_t* codigoErro);

// The layout's name, in UTF-8.
std::string NomeLeiaute(const _REGEXTNOMEPS& leiaute);
// The layout record a save writes: the name (UTF-8, stored in Windows-1252 and cut to what the
// record holds), the first stored field position (0 for none), the header and footer lines to
// skip, the layout's position (0 for a new one) and its kind; everything else zero.
_REGEXTNOMEPS MontaLeiaute(const std::string& nome, int32_t primeiroCampo, uint16_t cabecalho,
                           uint16_t rodape, uint32_t posicao, uint8_t separador);

// Error codes and components of the layout store's calls.
inline constexpr uint32_t kErroExcluiCampo = 203050;
inline constexpr uint32_t kErroGravaCampo = 203076;
inline constexpr uint32_t kErroExisteLayout = 65382;
inline constexpr uint32_t kComponenteLeiautes = 40;
inline constexpr uint32_t kComponenteExisteLayout = 41;
