// The fixture of the import tests: a company with its statement object and two bank accounts (12
// and 13, bank 001, agency 1234-5), a folder of files to import, a ";"-separated layout (date,
// document, sign, amount, description) and a request that imports into branch 1, account 12,
// June 2010, with every duplicate check on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/importacao/importacao.h"
#include "client/importacao/importacao_fakes.h"
#include "foundation/dates.h"

class Importacao : public ::testing::Test {
  protected:
    void SetUp() override {
        csv = leiautes.Adiciona(
            Leiaute("CSV", 2),
            {Campo(TipoCampo::Data), Campo(TipoCampo::Documento), Campo(TipoCampo::Sinal),
             Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)});
        pedido.posicaoLeiaute = csv;
        pedido.filial = 1;
        pedido.conta = 12;
        pedido.dataInicial = CodificaData(1, 6, 2010);
        pedido.dataFinal = CodificaData(30, 6, 2010);
        pedido.arquivo = Arquivo("extrato.csv");
        pedido.opcoes = kVerificaDuplicidade | kDuplicidadeTodos;
        pedido.tipoLeiaute = 2;
        pedido.sessao = 1;
        contas.contas = {{12, "001", "1234-5", "12345-6", {1}},
                         {13, "001", "1234-5", "67890-1", {1}}};
    }
    std::string Arquivo(const std::string& nome) const { return importados.Em(nome); }
    ResultadoImportacao Importa(const std::string& conteudo) {
        GravaArquivo(pedido.arquivo, conteudo);
        return ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao);
    }
    std::string Erros() const { return LeArquivo(Arquivo("ArqErros.txt")); }
    bool ExisteErros() const { return std::filesystem::exists(Arquivo("ArqErros.txt")); }

    EmpresaTemporaria empresa;
    PastaTemporaria importados;
    LeiautesEmMemoria leiautes;
    ContasEmMemoria contas;
    InteracaoGravada interacao;
    PedidoImportacao pedido;
    int32_t csv = 0;
};
