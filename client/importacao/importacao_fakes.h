// Stand-ins for what an import talks to, for tests and benchmarks: layouts kept in memory, a
// list of bank accounts, an interaction that records what the person would have been told, and a
// company in a temporary folder with the real in-process statement object.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/importacao/contas_bancarias.h"
#include "client/importacao/interacao_importacao.h"
#include "client/importacao/leitor_linhas.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/host/typelib/itqcl_importacao.h"
#include "server/statements/tqcl_extrato.h"

// A layout record of the given kind, header and footer line counts.
_REGEXTNOMEPS Leiaute(const char* descricao, uint8_t tipo, uint16_t cabecalho = 0,
                      uint16_t rodape = 0);

enum class TipoCampo { Data, Documento, Sinal, Valor, Codigo, Historico, Nulo };
_REGEXTLAYFIXOPS Campo(TipoCampo tipo, uint8_t tamanho = 0);

// Layouts and their fields in memory. Only the calls an import makes are served.
class LeiautesEmMemoria : public ITQCL_ImportacaoCBN {
  public:
    // Adds a layout and gives its record number.
    int32_t Adiciona(const _REGEXTNOMEPS& leiaute, std::vector<_REGEXTLAYFIXOPS> campos = {});

    HRESULT Inicializa() override { return S_OK; }
    HRESULT Finaliza() override { return S_OK; }
    HRESULT BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                        int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute, uint16_t* iQuantidade) override;
    HRESULT BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho, int32_t* pListaPosicao,
                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) override;
    HRESULT Exclui(int32_t) override { return E_NOTIMPL; }
    HRESULT Grava(int32_t, int32_t, const _REGEXTLAYFIXOPS&, int32_t*) override {
        return E_NOTIMPL;
    }
    HRESULT Le(int32_t, _REGEXTLAYFIXOPS*) override { return E_NOTIMPL; }
    HRESULT GravaNomeLeiaute(int32_t, const _REGEXTNOMEPS&, int32_t*) override { return E_NOTIMPL; }
    HRESULT BuscaQuantidadeLeiautes(uint16_t*) override { return E_NOTIMPL; }
    HRESULT BuscaApenasPonteirosLeiaute(int32_t, int32_t*) override { return E_NOTIMPL; }
    HRESULT BuscaRegistrosLeiaute(int32_t, int32_t*, _REGEXTNOMEPS*) override { return E_NOTIMPL; }
    HRESULT LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) override;
    HRESULT ExcluiLeiaute(int32_t) override { return E_NOTIMPL; }
    HRESULT ExisteLayout(const std::string&, int32_t*, _REGEXTNOMEPS*) override {
        return E_NOTIMPL;
    }

    // When set, the field calls answer it.
    HRESULT falhaCampos = S_OK;

  private:
    struct Registro {
        _REGEXTNOMEPS leiaute;
        std::vector<_REGEXTLAYFIXOPS> campos;
    };
    const Registro* Busca(int32_t posicao) const;

    std::map<int32_t, Registro> leiautes_;
};

class ContasEmMemoria : public IContasBancarias {
  public:
    HRESULT ListaContas(std::vector<ContaBancaria>* contas) override;

    std::vector<ContaBancaria> contas;
    HRESULT falha = S_OK;
};

// Records every message; answers the closing question with `resposta` and the question about a
// file of another account with `aceitaOutraConta`.
class InteracaoGravada : public IInteracaoImportacao {
  public:
    struct Simulacao {
        ItemSimulado::Destino destino;
        uint64_t numero;
        tagREGEXT_BANPS registro;
        MotivoRecusa motivo;
        std::string descricao;
        std::string origem;
    };

    void Informa(const MensagemImportacao& mensagem) override { informados.push_back(mensagem); }
    void Avisa(const MensagemImportacao& mensagem) override { avisos.push_back(mensagem); }
    bool Pergunta(const MensagemImportacao& mensagem) override {
        perguntas.push_back(mensagem);
        return resposta;
    }
    bool ConfirmaOutraConta(const MensagemImportacao& mensagem) override {
        confirmacoes.push_back(mensagem);
        return aceitaOutraConta;
    }
    void Simulado(const ItemSimulado& item) override {
        simulados.push_back({item.destino, item.numero,
                             item.registro ? *item.registro : tagREGEXT_BANPS{}, item.motivo,
                             item.descricao, item.origem});
    }
    void MostraMensagem(uint32_t numero) override { mensagens.push_back(numero); }
    void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t) override {
        errosServidor.emplace_back(hr, codigo);
    }
    void AbreArquivoErros(const std::string& caminho) override { abertos.push_back(caminho); }
    void Progresso(uint64_t feitas, uint64_t total) override {
        progresso.emplace_back(feitas, total);
    }

    bool resposta = true;
    bool aceitaOutraConta = false;
    std::vector<MensagemImportacao> informados;
    std::vector<MensagemImportacao> avisos;
    std::vector<MensagemImportacao> perguntas;
    std::vector<MensagemImportacao> confirmacoes;
    std::vector<Simulacao> simulados;
    std::vector<uint32_t> mensagens;
    std::vector<std::pair<HRESULT, uint32_t>> errosServidor;  // result and call code
    std::vector<std::string> abertos;
    std::vector<std::pair<uint64_t, uint64_t>> progresso;
};

// Keeps what a reader delivers: the entries it accepts, those it refuses with its reason, and the
// texts that give no entry.
class DestinoGravado : public IDestinoLeitura {
  public:
    struct Entrada {
        tagREGEXT_BANPS registro;
        std::string origem;
        uint64_t numero;
        std::string identificador;
    };
    struct Recusa {
        MotivoRecusa motivo;
        std::string detalhe;
        std::string origem;
        uint64_t numero;
    };
    void Lancamento(const LancamentoLido& lido) override {
        if (lido.recusa == MotivoRecusa::Nenhum) {
            lancamentos.push_back({lido.registro, std::string(lido.origem), lido.numero,
                                   std::string(lido.identificador)});
        } else {
            recusas.push_back({lido.recusa, lido.detalhe, std::string(lido.origem), lido.numero});
        }
    }
    void Erro(MotivoRecusa, std::string_view texto) override { erros.emplace_back(texto); }

    std::vector<Entrada> lancamentos;
    std::vector<Recusa> recusas;
    std::vector<std::string> erros;
};

// A company "EMP1" whose data folder is a temporary folder, with the statement object open on it;
// its user sees every branch.
class EmpresaTemporaria {
  public:
    EmpresaTemporaria();

    const PastaTemporaria& Pasta() const { return hives_.Pasta(); }
    TQCL_Extrato& Extrato() { return extrato_; }
    // Every live entry of a statement, in file order.
    std::vector<tagREGEXT_BANPS> Lancamentos(uint16_t filial, uint16_t conta);

  private:
    HivesTemporarios hives_;
    ServicosFalsos servicos_;
    TQCL_Extrato extrato_;
};
