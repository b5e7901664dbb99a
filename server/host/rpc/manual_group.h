// A manual reconciliation group larger than one call carries, gathered on the server.
//
// One manual group is one reconciliation number, so it cannot be written as several calls of
// ProcessaConciliacaoManual. The client opens the group with that call's counts, bank and null
// pointers (Extrato.abreGrupoManual), sends its statement and treasury entries in parts of at most
// one call's list of each side, in order, and concludes it: the business object then receives the
// gathered lists in one ProcessaConciliacaoManual, whose answer is the group's. A group never
// concluded (its client gone, or a part refused) is dropped with its capability, and its parts
// with it: nothing of it is written.
//
// What groups hold is bounded: one group at most kMaiorGrupoManual entries on both sides together
// (E_INVALIDARG when opened with more), all the process's open groups together at most
// kMemoriaGruposManuais bytes of entries (E_OUTOFMEMORY for a group that does not fit, counted
// from its opening to its end).
#pragma once

#include <cstdint>
#include <vector>

#include "server/host/rpc/message_guard.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

inline constexpr int64_t kMaiorGrupoManual = 4000000;
inline constexpr uint64_t kMemoriaGruposManuais = 1024ull * 1024 * 1024;

// Memory for the entries of open groups, shared by the connections of a process.
OrcamentoMensagens& OrcamentoGruposManuais();

// ProcessaConciliacaoManual's arguments other than its lists; bit 0 of `nulos` stands for the
// statement list, bit 1 for the treasury list.
struct CabecalhoGrupoManual {
    int32_t lQtdExtratos = 0;
    int32_t lQtdTesouraria = 0;
    uint16_t iPonteiroBanco = 0;
    uint32_t nulos = 0;

    // The entries the group gathers on each side: none for a null list or a negative count.
    int64_t Extratos() const;
    int64_t Tesouraria() const;
    // The bytes of those entries.
    uint64_t Bytes() const;
};

class ServidorGrupoManual final : public ServidorContado<wire::GrupoManual::Server> {
  public:
    // `dono` keeps the object behind `impl` alive while the group lives; the group's bytes have
    // been reserved from OrcamentoGruposManuais() and go back when it ends.
    ServidorGrupoManual(ITQCL_Extrato& impl, wire::Extrato::Client dono, ContadorObjetos& contador,
                        const CabecalhoGrupoManual& cabecalho);
    ~ServidorGrupoManual();

  protected:
    // E_INVALIDARG for a part larger than one call's list, one that goes past the count of its
    // side, or one for a null side; E_UNEXPECTED once the group is concluded.
    kj::Promise<void> acrescenta(AcrescentaContext contexto) override;
    // E_INVALIDARG while a side holds fewer entries than its count; E_UNEXPECTED the second time.
    kj::Promise<void> conclui(ConcluiContext contexto) override;

  private:
    // Gives the entries and their bytes back.
    void Esvazia();

    ITQCL_Extrato& impl_;
    wire::Extrato::Client dono_;
    const CabecalhoGrupoManual cabecalho_;
    uint64_t reservado_;
    std::vector<tagREGEXT_BANPS> extratos_;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria_;
    bool concluido_ = false;
};

}  // namespace rivedu
