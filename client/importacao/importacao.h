// Statement import: reads a statement file as a bank delivers it, by a stored import layout, and
// writes its entries into a statement of the server.
//
// The file may be fixed-width or character-separated text cut into fields by the layout, an OFX
// statement or a Febraban 240 statement (UTF-8, UTF-16 with a byte order mark, or Windows-1252).
// Every entry is validated (a real date within the period, an amount read whole and above zero,
// a sign), refused when the duplicate check is on and an equal entry is already stored in the
// period or was imported before it, and written with ITQCL_Extrato::Grava, or in lists with
// ITQCL_ExtratoLote::GravaLote when the statement object offers it (the same outcome, fewer round
// trips). Balance rows are skipped. Every refused line, and every line the server did not store,
// is listed in "ArqErros.txt" in the folder of the imported file (Windows-1252) with its number
// and the reason.
// A simulation does all of this but writes nothing, and tells what it would do line by line. The
// person is told the outcome through the caller's IInteracaoImportacao. Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/importacao/contas_bancarias.h"
#include "client/importacao/interacao_importacao.h"
#include "client/importacao/motivos_recusa.h"
#include "server/host/typelib/itqcl_extrato.h"
#include "server/host/typelib/itqcl_importacao.h"

// Layout kinds (the layout's cSeparador).
inline constexpr uint8_t kLeiauteTamanhoFixo = 0;
// 1 to 5: fields separated by ",", ";", ":", "|" or "-".
inline constexpr uint8_t kLeiauteSeparadoPrimeiro = 1;
inline constexpr uint8_t kLeiauteSeparadoUltimo = 5;
inline constexpr uint8_t kLeiauteOfx = 6;
inline constexpr uint8_t kLeiauteFebraban240 = 7;

// Duplicate-check options: bit 0 turns the check on; the others choose the fields that make two
// entries of one statement equal.
inline constexpr uint8_t kVerificaDuplicidade = 0x01;
inline constexpr uint8_t kDuplicidadeData = 0x02;
inline constexpr uint8_t kDuplicidadeCodigo = 0x04;
inline constexpr uint8_t kDuplicidadeDescricao = 0x08;
inline constexpr uint8_t kDuplicidadeDocumento = 0x10;
inline constexpr uint8_t kDuplicidadeValor = 0x20;
inline constexpr uint8_t kDuplicidadeSinal = 0x40;
inline constexpr uint8_t kDuplicidadeTodos = 0x7F;

struct PedidoImportacao {
    int32_t posicaoLeiaute = 0;  // record number of the layout
    uint16_t filial = 0;         // 0: every branch (Febraban 240 only)
    uint32_t conta = 0;          // internal account number (its low 16 bits); 0 for Febraban 240
    uint16_t dataInicial = 0;    // first and last entry date accepted (date numbers)
    uint16_t dataFinal = 0;
    std::string arquivo;      // path of the file to import
    uint8_t opcoes = 0;       // duplicate-check options
    uint8_t tipoLeiaute = 0;  // the layout's kind
    int32_t sessao = 0;       // session number passed to Grava
    bool simular = false;  // read, validate and check, but write nothing (not even the errors file)
};

enum class SituacaoImportacao {
    Concluida,          // every line read gave an entry or was skipped as a balance row
    ConcluidaComErros,  // some lines were refused; they are in the errors file
    ErrosNaoGravados,   // some lines were refused and the errors file could not be written
    NenhumLancamento,   // the layout read no entry from the file (a wrong layout, an empty list)
    SemVerificacao,     // the stored entries could not be read for the duplicate check: nothing
                        // was written
    ContaRecusada,      // an OFX of another account, not confirmed: nothing was written
    ArquivoVazio,       // the file holds no text
    ArquivoNaoAberto,   // the file cannot be opened as a regular file (message 5813)
    LeiauteSemCampos,   // a text layout without fields (message 5828); the file was not read
    TipoDesconhecido,   // the layout kind is none of the known ones
    SemMemoria,         // the file does not fit in memory
};

struct ResultadoImportacao {
    SituacaoImportacao situacao = SituacaoImportacao::Concluida;
    bool porTransacao = false;     // OFX: the counts are of transactions, not lines
    uint64_t linhasLidas = 0;      // lines handed to the readers (header and footer lines left out)
    uint64_t importados = 0;       // entries stored (simulation: that would be stored)
    uint64_t recusados = 0;        // error entries: refused lines, duplicates, lines not stored
    uint64_t duplicados = 0;       // of those, entries refused as duplicates
    uint64_t desconsiderados = 0;  // balance rows, skipped on purpose
    std::array<uint64_t, kQuantidadeMotivos> recusasPorMotivo{};  // error entries by reason
    bool servidorPerdido = false;  // a write failed because the server went away
    std::string arquivoErros;      // path of the errors file, when there were error entries
};

// Imports the file of the request. `extrato` and `leiautes` are the session's server objects,
// already initialised; `contas` is read only for Febraban 240. Leaves the statement of the last
// entry selected on the server.
ResultadoImportacao ImportaExtratos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                                    ITQCL_ImportacaoCBN& leiautes, IContasBancarias& contas,
                                    IInteracaoImportacao& interacao);
