/*
 * Builds the layout and field records an import reads, serves them from memory through the
 * import-layout interface, lists bank accounts from a vector, and opens a company whose data
 * folder is temporary on the real statement object. Adiciona numbers each layout and gives its
 * fields positions. The field calls then hand those positions back in the order a caller needs
 * them: the count, then the positions, then the records for a list of positions. Only the count
 * call answers falhaCampos, and ContasEmMemoria answers falha the same way.
 */
#include "client/importacao/importacao_fakes.h"

#include <cstring>

#include "foundation/registry.h"

// The record starts zeroed and at most its size less one is copied, so a longer description is cut
// and still ends in a terminator.
_REGEXTNOMEPS Leiaute(const char* descricao, uint8_t tipo, uint16_t cabecalho, uint16_t rodape) {
    _REGEXTNOMEPS leiaute{};
    std::strncpy(leiaute.cDescricao, descricao, sizeof leiaute.cDescricao - 1);
    leiaute.cSeparador = tipo;
    leiaute.iLinhasIniDesc = cabecalho;
    leiaute.iLinhasFinDesc = rodape;
    return leiaute;
}

// Each kind sets exactly one flag; NumeroCampo and Posicao stay zero until Adiciona fills them.
_REGEXTLAYFIXOPS Campo(TipoCampo tipo, uint8_t tamanho) {
    _REGEXTLAYFIXOPS campo{};
    campo.Tamanho = tamanho;
    switch (tipo) {
        case TipoCampo::Data:
            campo.EhData = 1;
            break;
        case TipoCampo::Documento:
            campo.EhDocumento = 1;
            break;
        case TipoCampo::Sinal:
            campo.EhSinal = 1;
            break;
        case TipoCampo::Valor:
            campo.EhValor = 1;
            break;
        case TipoCampo::Codigo:
            campo.EhCodigoMovimento = 1;
            break;
        case TipoCampo::Historico:
            campo.EhHistoricoMovimento = 1;
            break;
        case TipoCampo::Nulo:
            campo.EhNulo = 1;
            break;
    }
    return campo;
}

int32_t LeiautesEmMemoria::Adiciona(const _REGEXTNOMEPS& leiaute,
                                    std::vector<_REGEXTLAYFIXOPS> campos) {
    // Record numbers follow the count from 1. A field's position is 100 times its layout number
    // plus its index, so the third field of layout 2 gets 202, and NumeroCampo counts from 1.
    const auto posicao = static_cast<int32_t>(leiautes_.size() + 1);
    for (size_t i = 0; i < campos.size(); ++i) {
        campos[i].NumeroCampo = static_cast<uint8_t>(i + 1);
        campos[i].Posicao = static_cast<uint32_t>(100 * posicao + static_cast<int32_t>(i));
    }
    Registro registro{leiaute, std::move(campos)};
    // The stored record's own Posicao is set to the key, whatever the caller passed.
    registro.leiaute.Posicao = static_cast<uint32_t>(posicao);
    leiautes_[posicao] = std::move(registro);
    return posicao;
}

const LeiautesEmMemoria::Registro* LeiautesEmMemoria::Busca(int32_t posicao) const {
    const auto it = leiautes_.find(posicao);
    return it == leiautes_.end() ? nullptr : &it->second;
}

HRESULT LeiautesEmMemoria::LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) {
    const Registro* registro = Busca(lPosicao);
    if (!registro) {
        return E_INVALIDARG;
    }
    *pRegExtNomeps = registro->leiaute;
    return S_OK;
}

HRESULT LeiautesEmMemoria::BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute,
                                                        uint16_t* iQuantidade) {
    const Registro* registro = Busca(lPosLeiaute);
    // A set falhaCampos is answered before an unknown layout is; either way the count is left
    // unwritten.
    if (FAILED(falhaCampos) || !registro) {
        return FAILED(falhaCampos) ? falhaCampos : E_INVALIDARG;
    }
    *iQuantidade = static_cast<uint16_t>(registro->campos.size());
    return S_OK;
}

HRESULT LeiautesEmMemoria::BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                       int32_t* plPonteiros) {
    const Registro* registro = Busca(lPosLeiaute);
    if (!registro) {
        return E_INVALIDARG;
    }
    // Copies no more than iTamanho positions and no more than the layout has; the rest of the
    // caller's array is left as it was.
    for (int32_t i = 0; i < iTamanho && static_cast<size_t>(i) < registro->campos.size(); ++i) {
        plPonteiros[i] = static_cast<int32_t>(registro->campos[static_cast<size_t>(i)].Posicao);
    }
    return S_OK;
}

HRESULT LeiautesEmMemoria::BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                                 int32_t* pListaPosicao,
                                                 _REGEXTLAYFIXOPS* pListaRegLayFixops) {
    const Registro* registro = Busca(lPosLeiaute);
    if (!registro) {
        return E_INVALIDARG;
    }
    // Each asked position is looked up among all fields; a position matching none leaves its slot
    // in the caller's array untouched.
    for (int32_t i = 0; i < lTamanho; ++i) {
        for (const _REGEXTLAYFIXOPS& campo : registro->campos) {
            if (static_cast<int32_t>(campo.Posicao) == pListaPosicao[i]) {
                pListaRegLayFixops[i] = campo;
            }
        }
    }
    return S_OK;
}

// On a set failure the caller's list is not touched; otherwise it is replaced by a copy of
// `contas`.
HRESULT ContasEmMemoria::ListaContas(std::vector<ContaBancaria>* lista) {
    if (FAILED(falha)) {
        return falha;
    }
    *lista = contas;
    return S_OK;
}

EmpresaTemporaria::EmpresaTemporaria() {
    CRegistro reg;
    // The company's registry key gets its "CL" value pointing at the temporary folder, and every
    // branch flag from 1 up is set, before the statement object is opened on "EMP1".
    reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1");
    reg.GravaTexto("CL", hives_.Pasta().Caminho());
    for (size_t filial = 1; filial < kQuantidadeFlagsFilial; ++filial) {
        servicos_.Filiais()[kInicioTabelaFiliais + filial] = 1;
    }
    extrato_.Inicializa("EMP1", 1, 1);
}

// Uses the statement object's three-step read: the count, then that many positions, then the
// records for them. The results are not checked, so a failed count leaves the count at 0 and gives
// an empty list.
std::vector<tagREGEXT_BANPS> EmpresaTemporaria::Lancamentos(uint16_t filial, uint16_t conta) {
    int32_t quantidade = 0;
    extrato_.BuscaQuantidadeMovimento(filial, conta, 0, 0, &quantidade);
    std::vector<int32_t> posicoes(static_cast<size_t>(quantidade));
    std::vector<tagREGEXT_BANPS> lancamentos(static_cast<size_t>(quantidade));
    if (quantidade > 0) {
        extrato_.BuscaApenasPonteirosMovimento(filial, conta, 0, 0, quantidade, posicoes.data());
        extrato_.BuscaRegistrosMovimento(filial, conta, quantidade, posicoes.data(),
                                         lancamentos.data());
    }
    return lancamentos;
}
