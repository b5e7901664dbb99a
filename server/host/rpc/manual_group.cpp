/*
 * Serves one manual reconciliation group. The constructor sizes both lists from the header,
 * `acrescenta` checks each part before appending it, and `conclui` hands both lists to the
 * business object in one call once each side holds exactly its count. `reservado_` starts at the
 * header's byte count. `Esvazia` frees the lists and gives those bytes back to
 * `OrcamentoGruposManuais()`; it runs at conclusion and again from the destructor.
 */
#include "server/host/rpc/manual_group.h"

#include <cstring>

#include "server/host/rpc/wire.h"

namespace rivedu {

namespace {

// A side gathers nothing when `Nulo` reports its bit or its count is negative. For example, a
// count of -5 yields 0 entries.
int64_t Lado(uint32_t nulos, unsigned indice, int32_t contagem) {
    return Nulo(nulos, indice) || contagem < 0 ? 0 : contagem;
}

// Whether a part of one side fits: whole records, at most one call's list, within the side's
// count once added to what the side holds.
template <class T>
bool ParteCabe(capnp::Data::Reader dados, const std::vector<T>& lista, int64_t contagem) {
    // Only whole records are accepted. If `sizeof(T)` were 40, a 100-byte part would give n=2 with
    // 20 bytes left over, and it would be refused.
    const size_t n = dados.size() / sizeof(T);
    return dados.size() % sizeof(T) == 0 && static_cast<int64_t>(n) <= MaiorListaManual() &&
           static_cast<int64_t>(lista.size() + n) <= contagem;
}

template <class T>
void AcrescentaParte(capnp::Data::Reader dados, std::vector<T>* lista) {
    // `ParteCabe` has already checked that the size divides exactly, so the resize adds whole
    // records.
    const size_t antes = lista->size();
    lista->resize(antes + dados.size() / sizeof(T));
    // An empty part leaves the list as it is. It also skips `memcpy`, whose pointers must be valid
    // even for zero bytes.
    if (dados.size() > 0) {
        std::memcpy(lista->data() + antes, dados.begin(), dados.size());
    }
}

}  // namespace

// A single budget is built on first use and shared by every group in the process.
OrcamentoMensagens& OrcamentoGruposManuais() {
    static OrcamentoMensagens orcamento(kMemoriaGruposManuais);
    return orcamento;
}

int64_t CabecalhoGrupoManual::Extratos() const {
    return Lado(nulos, 0, lQtdExtratos);
}

int64_t CabecalhoGrupoManual::Tesouraria() const {
    return Lado(nulos, 1, lQtdTesouraria);
}

uint64_t CabecalhoGrupoManual::Bytes() const {
    // The counts are widened to 64 bits before multiplying, so a large count times a record size
    // cannot overflow.
    return static_cast<uint64_t>(Extratos()) * sizeof(tagREGEXT_BANPS) +
           static_cast<uint64_t>(Tesouraria()) * sizeof(tagREG_TESOURARIA_CONCILIACAO);
}

ServidorGrupoManual::ServidorGrupoManual(ITQCL_Extrato& impl, wire::Extrato::Client dono,
                                         ContadorObjetos& contador,
                                         const CabecalhoGrupoManual& cabecalho)
    : ServidorContado(contador),
      impl_(impl),
      dono_(kj::mv(dono)),
      cabecalho_(cabecalho),
      reservado_(cabecalho.Bytes()) {
    // Full capacity is reserved up front, so appends never reallocate.
    extratos_.reserve(static_cast<size_t>(cabecalho_.Extratos()));
    tesouraria_.reserve(static_cast<size_t>(cabecalho_.Tesouraria()));
}

ServidorGrupoManual::~ServidorGrupoManual() {
    Esvazia();
}

void ServidorGrupoManual::Esvazia() {
    // Swapping with an empty vector releases the capacity, which `clear()` would keep.
    std::vector<tagREGEXT_BANPS>().swap(extratos_);
    std::vector<tagREG_TESOURARIA_CONCILIACAO>().swap(tesouraria_);
    OrcamentoGruposManuais().Devolve(reservado_);
    // Zeroing makes the destructor's second `Esvazia` after `conclui` return nothing twice.
    reservado_ = 0;
}

kj::Promise<void> ServidorGrupoManual::acrescenta(AcrescentaContext contexto) {
    if (concluido_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Both sides are checked before either is appended, so a refused call changes neither list.
    if (!(ParteCabe(p.getPRegExtrato(), extratos_, cabecalho_.Extratos()) &&
          ParteCabe(p.getPRegTesouraria(), tesouraria_, cabecalho_.Tesouraria()))) {
        return Responde(contexto, E_INVALIDARG);
    }
    AcrescentaParte(p.getPRegExtrato(), &extratos_);
    AcrescentaParte(p.getPRegTesouraria(), &tesouraria_);
    return Responde(contexto, S_OK);
}

kj::Promise<void> ServidorGrupoManual::conclui(ConcluiContext contexto) {
    if (concluido_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    if (static_cast<int64_t>(extratos_.size()) != cabecalho_.Extratos() ||
        static_cast<int64_t>(tesouraria_.size()) != cabecalho_.Tesouraria()) {
        return Responde(contexto, E_INVALIDARG);
    }
    // The flag is set before the lists are emptied, so later calls get E_UNEXPECTED rather than a
    // count mismatch.
    concluido_ = true;
    // The header's raw counts go through unchanged. `Argumento` decides from `nulos` whether each
    // list or a null is passed.
    const HRESULT hr = impl_.ProcessaConciliacaoManual(
        cabecalho_.lQtdExtratos, Argumento(cabecalho_.nulos, 0, &extratos_),
        cabecalho_.lQtdTesouraria, Argumento(cabecalho_.nulos, 1, &tesouraria_),
        cabecalho_.iPonteiroBanco);
    // The entries and their budget are released before answering, whatever `hr` is.
    Esvazia();
    return Responde(contexto, hr);
}

}  // namespace rivedu
