/*
 * Holds the schema of suite.db as one script, plus the mapping between date numbers and date
 * columns. CriaEsquema runs the main script and then the disponibilidade_anterior script, so a new
 * database and an older one both end up with every table. Each CREATE uses IF NOT EXISTS, so
 * running it again on an existing database adds only what is missing.
 */
#include "suite/esquema.h"

#include "foundation/dates.h"

namespace {

// Every table except empresas has an empresa column that refers to empresas.id, and most keys
// begin with it. sessoes and uso_sessoes are keyed by their number alone. Money columns are
// INTEGER and take the int64 of the record's values. The itens_do_lancamento index covers a lookup
// of one entry's items by company, month and position, in chave order.
constexpr const char* kEsquema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS empresas (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL UNIQUE COLLATE NOCASE,
    registro BLOB,
    parametros_filial BLOB,
    parametros_plano BLOB);
CREATE TABLE IF NOT EXISTS filiais (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    numero INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, numero));
CREATE TABLE IF NOT EXISTS usuarios (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    numero INTEGER NOT NULL,
    nome TEXT NOT NULL,
    supervisor INTEGER NOT NULL,
    permissao INTEGER NOT NULL,
    acessos BLOB NOT NULL,
    filiais BLOB NOT NULL,
    historicos BLOB NOT NULL,
    PRIMARY KEY (empresa, numero));
CREATE TABLE IF NOT EXISTS sessoes (
    numero INTEGER PRIMARY KEY,
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    usuario INTEGER NOT NULL,
    aberta INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS uso_sessoes (
    posicao INTEGER PRIMARY KEY,
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    registro BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS contas (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    numero INTEGER NOT NULL,
    codigo TEXT NOT NULL,
    classificacao TEXT NOT NULL,
    tipo TEXT NOT NULL,
    caracteristica INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, numero));
CREATE TABLE IF NOT EXISTS bancos (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    conta INTEGER NOT NULL,
    banco TEXT NOT NULL,
    agencia TEXT NOT NULL,
    numero TEXT NOT NULL,
    filiais BLOB NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, conta));
CREATE TABLE IF NOT EXISTS historicos (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    numero INTEGER NOT NULL,
    nome TEXT NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, numero));
CREATE TABLE IF NOT EXISTS documentos (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    tipo INTEGER NOT NULL,
    numero INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, tipo, numero));
CREATE TABLE IF NOT EXISTS tesouraria (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    mesano INTEGER NOT NULL,
    posicao INTEGER NOT NULL,
    data_lancamento INTEGER NOT NULL,
    data_disponibilidade INTEGER NOT NULL,
    complemento TEXT NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, mesano, posicao));
CREATE TABLE IF NOT EXISTS itens_tesouraria (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    chave INTEGER NOT NULL,
    mesano INTEGER NOT NULL,
    mesano_lancamento INTEGER NOT NULL,
    posicao_lancamento INTEGER NOT NULL,
    complemento TEXT NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, chave));
CREATE INDEX IF NOT EXISTS itens_do_lancamento
    ON itens_tesouraria (empresa, mesano_lancamento, posicao_lancamento, chave);
CREATE TABLE IF NOT EXISTS saldos_iniciais (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    ordem INTEGER NOT NULL,
    conta INTEGER NOT NULL,
    data INTEGER NOT NULL,
    valor INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, ordem));
CREATE TABLE IF NOT EXISTS lancamentos (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    mesano INTEGER NOT NULL,
    posicao INTEGER NOT NULL,
    data INTEGER NOT NULL,
    conta_debito INTEGER NOT NULL,
    conta_credito INTEGER NOT NULL,
    valor INTEGER NOT NULL,
    excluido INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, mesano, posicao));
CREATE TABLE IF NOT EXISTS configuracoes (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    tipo INTEGER NOT NULL,
    registro BLOB NOT NULL,
    PRIMARY KEY (empresa, tipo));
)sql";

}  // namespace

// Each write to a date column goes through this function and each read through DataDaColuna.
// Otherwise a range query in SQL would compare values kept in two different orderings.
int64_t ColunaData(uint16_t data) {
    return OrdemData(data);
}

// The inverse of ColunaData.
uint16_t DataDaColuna(int64_t valor) {
    return DataDaOrdem(valor);
}

// The second script runs only if the first one succeeded; whichever failure occurs is returned as
// it is.
HRESULT CriaEsquema(BancoSuite& banco) {
    const HRESULT hr = banco.ExecutaScript(kEsquema);
    return FAILED(hr) ? hr : banco.ExecutaScript(kEsquemaDisponibilidadeAnterior);
}
