// A company's master data as a JSON file describes it, checked and laid out in the records the
// services hand over, ready to be stored whole.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/banco.h"
#include "foundation/suite/diario_contabil.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/historico.h"
#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/plano.h"
#include "foundation/suite/saldo_banco.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/suite/saldo_inicial.h"
#include "foundation/suite/tesouraria.h"
#include "foundation/suite/usuario.h"

struct Carga {
    struct Filial {
        uint16_t numero;
        REG_FILIAL reg;
    };
    struct Usuario {
        uint16_t numero;
        std::string nome;  // UTF-8
        bool supervisor;
        bool permissao;
        std::vector<uint16_t> acessos;
        TABELA_FILIAIS filiais;
        std::array<int16_t, 100> historicos;
    };
    struct Conta {
        uint16_t numero;
        std::string codigo;         // UTF-8
        std::string classificacao;  // UTF-8
        char tipo;
        uint16_t caracteristica;
        REG_CONTA_PLANO reg;
    };
    struct Banco {
        uint16_t conta;
        std::string banco, agencia, numero;
        std::vector<uint16_t> filiais;
        REG_CONTA_BANCO reg;
    };
    struct Historico {
        uint16_t numero;
        std::string nome;  // UTF-8
        REG_HISTORICO reg;
    };
    struct Documento {
        int tipo;
        uint16_t numero;
        std::string registro;  // the record's bytes
    };
    struct Tesouraria {
        uint16_t mesano;
        int32_t posicao;
        std::string complemento;  // UTF-8
        tagREG_TESOURARIA_CONCILIACAO reg;
    };
    struct Item {
        int32_t chave;
        uint16_t mesano;
        uint16_t mesanoLancamento;
        int32_t posicaoLancamento;
        std::string complemento;  // UTF-8
        REG_ITEM_TESOURARIA reg;
    };
    struct SaldoInicial {
        REG_SALDO_INICIAL reg;
    };
    struct Lancamento {
        uint16_t mesano;
        int32_t posicao;
        uint16_t data;
        REG_LANCAMENTO_CNLC reg;
    };

    REG_EMPRESA empresa{};
    REG_PARAMETROS_FILIAL parametrosFilial{};
    REG_PARAMETROS_PLANO parametrosPlano{};
    std::vector<Filial> filiais;
    std::vector<Usuario> usuarios;
    std::vector<Conta> contas;
    std::vector<Banco> bancos;
    std::vector<Historico> historicos;
    std::vector<Documento> documentos;
    std::vector<Tesouraria> tesouraria;
    std::vector<Item> itens;
    std::vector<SaldoInicial> saldosIniciais;
    std::vector<REG_CONFIGURACAO_CONCILIACAO> configuracoes;
    std::vector<Lancamento> lancamentos;
    // The bytes of each month's complement file (CNLH), by month-year.
    std::map<uint16_t, std::string> complementos;
};

// Reads and checks the whole file. On refusal returns E_INVALIDARG with `erro` naming the file,
// the field path and the reason; the model is then incomplete and must not be used.
HRESULT LeCarga(const std::string& arquivo, Carga& carga, std::string& erro);
