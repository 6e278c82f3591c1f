// The outranking engine: ELECTRE III ranking by distillation (or by the
// maximin rule) and ELECTRE TRI assignment to ordered categories.
//
// Self-contained: no toolkit, no files (reports go to a caller's FILE*), no
// random numbers. An engine is filled once with criteria and alternatives,
// then re-analysed any number of times after measurements, weights and
// thresholds change. It owns everything handed to it (allocated with plain
// new, measurement arrays with array new) and deletes it. One thread uses an
// engine at a time; nothing inside is synchronised.
//
// Preconditions are assertions; their texts are part of the engine's
// vocabulary and must not change.
#ifndef TAVOK_ELECTRE_H
#define TAVOK_ELECTRE_H

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

// One criterion: weight, direction and the indifference (q), preference (p)
// and veto (v) thresholds. Each threshold is affine in the measurement x it is
// evaluated at: pros * x + direct.
class electre_criterion
{
public:
    std::string name;
    std::string description;
    double weight;
    bool ascending;
    double indif_th_pros;
    double indif_th_direct;
    double pref_th_pros;
    double pref_th_direct;
    bool has_veto;
    double veto_th_pros;
    double veto_th_direct;

    // With a veto threshold (has_veto = true).
    electre_criterion(std::string& _name, std::string& _description, double _weight, bool _ascending,
                      double _indif_th_pros, double _indif_th_direct, double _pref_th_pros, double _pref_th_direct,
                      double _veto_th_pros, double _veto_th_direct);
    // Without a veto threshold (has_veto = false, both veto parts 0).
    electre_criterion(std::string& _name, std::string& _description, double _weight, bool _ascending,
                      double _indif_th_pros, double _indif_th_direct, double _pref_th_pros, double _pref_th_direct);
};

// One alternative, or one ELECTRE TRI category profile: a name and one
// measurement per criterion. Owns the values array (allocated by the caller
// with new double[nc]; it is stored, not copied).
class electre_alternative
{
public:
    std::string name;
    std::string description;
    int no_crit;
    double* values;

    electre_alternative(std::string& n, std::string& d, int nc, double* _values);
    // Deep copy: a fresh values array.
    electre_alternative(electre_alternative& other);
    electre_alternative& operator=(const electre_alternative&) = delete;
    ~electre_alternative();

    double get_value(int crit_index) const
    {
        assert(crit_index >= 0 && crit_index < no_crit);
        return values[crit_index];
    }
    void set_value(int crit_index, double x)
    {
        assert(crit_index >= 0 && crit_index < no_crit);
        values[crit_index] = x;
    }

    // One line: the name, then "\t%f" per value, then "\n".
    void print(FILE* f);
};

// What both engines share: the owned criteria and alternatives, the threshold
// setters and the partial concordance and discordance indices of one pair on
// one criterion. Every slot must be filled before analyze().
class electre_base
{
public:
    std::vector<electre_criterion*> criteria;       // noc entries, owned
    std::vector<electre_alternative*> alternatives; // noa entries, owned
    std::vector<double> min_concordance;            // per alternative (ELECTRE III only)

    electre_base(int noa, int noc);
    virtual ~electre_base();
    electre_base(const electre_base&) = delete;
    electre_base& operator=(const electre_base&) = delete;

    // Deletes the previous occupant of the slot, takes ownership of the new one.
    virtual void set_criterion(int crit_index, electre_criterion* c);
    virtual void set_alternative(int alt_index, electre_alternative* a);
    // w holds get_no_crit() weights; stored as given (no normalisation).
    virtual void set_weights(const double* w);
    virtual void analyze() = 0;
    // Each setter writes one part of a threshold and zeroes the other; none
    // touches has_veto.
    virtual void set_direct_pref_th(int crit, double x);
    virtual void set_direct_indif_th(int crit, double x);
    virtual void set_direct_veto_th(int crit, double x);
    virtual void set_pros_pref_th(int crit, double x);
    virtual void set_pros_indif_th(int crit, double x);
    virtual void set_pros_veto_th(int crit, double x);
    virtual void set_measurement(int alt, int crit, double x);
    virtual void set_weights(double* w);

    int get_no_crit() const { return static_cast<int>(criteria.size()); }
    int get_no_alts() const { return static_cast<int>(alternatives.size()); }

    // Thresholds of criterion crit evaluated at measurement x.
    double q(int crit, double x) const;
    double p(int crit, double x) const;
    double v(int crit, double x) const;

    // Partial concordance c(a, b) and discordance D(a, b) on one criterion, in
    // [0, 1]: does a outrank b (is a at least as good as b)? The thresholds are
    // evaluated at a's raw measurement.
    double concordance(int crit_index, electre_alternative* a, electre_alternative* b) const;
    double discordance(int crit_index, electre_alternative* a, electre_alternative* b) const;
};

// The classes of one ranking, best first: the members of class k (0-based)
// have rank k + 1. The engine rewrites its rankings after every analysis in
// the room it gave them, without allocating. A ranking can also be assigned
// from a vector of sets (hand-made rankings, tests) and is then read exactly
// as given: an alternative's rank is the number of the first class holding
// it, 0 when no class does.
class electre_ranking
{
public:
    // The members of one class, in increasing order (in the given order for
    // a ranking assigned from sets).
    class members
    {
    public:
        members(const int* first, const int* last) : first_(first), last_(last) { }
        const int* begin() const { return first_; }
        const int* end() const { return last_; }
        size_t size() const { return static_cast<size_t>(last_ - first_); }
        bool empty() const { return first_ == last_; }

    private:
        const int* first_;
        const int* last_;
    };

    electre_ranking() = default;
    electre_ranking(const std::vector<std::set<int>>& classes);
    // Copies only, no moves: an assignment copies into the room this
    // ranking already has instead of taking over another's.
    electre_ranking(const electre_ranking&) = default;
    electre_ranking& operator=(const electre_ranking&) = default;
    electre_ranking& operator=(const std::vector<std::set<int>>& classes) { return *this = electre_ranking(classes); }

    size_t size() const { return class_end.size(); } // number of classes
    bool empty() const { return class_end.empty(); }
    members operator[](size_t k) const;
    // 1-based class of a; 0 when no class holds a.
    int rank(int a) const { return a >= 0 && a < static_cast<int>(ranks.size()) ? ranks[a] : 0; }
    std::vector<std::set<int>> sets() const;

    // Room for n alternatives in up to n classes.
    void reserve(int n);
    // `classes` classes; alternative x (0 <= x < n) in class position[x].
    // Allocates nothing after reserve(n).
    void assign(const int* position, int n, int classes);

private:
    std::vector<int> member_list; // the members of every class, class after class
    std::vector<int> class_end;   // end of each class in member_list
    std::vector<int> ranks;       // per alternative; 0: in no class
};

// ELECTRE III: concordance and credibility matrices, descending and
// ascending distillation, final and median preorders; or, with the maximin
// rule, a ranking by each alternative's smallest concordance.
// The n x n arrays and all working storage are allocated once by the
// constructor; an analysis allocates nothing. Ranks are 1-based dense class
// numbers of the last analysis.
class electre : public electre_base
{
public:
    double s_slope; // discrimination threshold s(l) = s_slope * l + s_intercept
    double s_intercept;
    // C(a, b) at a * n + b. Under the maximin rule only min_concordance is
    // divided by weight_sum: the matrix holds the weighted sums.
    double* concordance_matrix;
    double* credibility_matrix; // S(a, b) at a * n + b
    // D_j(a, b) at a * n + b, one per criterion: written only by
    // calculate_discordance_matrices (reports, tests); the analysis weakens
    // the credibility without storing them. Empty until the first call.
    std::vector<double*> discordance_matrices;
    double weight_sum;
    double maximin_rule;                   // 0.0 distillation, 1.0 maximin
    electre_ranking downward_distillation; // best class first
    electre_ranking upward_distillation;   // best class first
    electre_ranking final_preorder;
    electre_ranking median_preorder;

    electre(int noa, int noc, double _s_slope, double _s_intercept);
    ~electre() override;

    void set_rule_maximin();
    void analyze() override;

    int get_downrank(int a) const;
    int get_uprank(int a) const;
    int get_final_preorderrank(int a) const;
    int get_preorderrank(int a) const;
    // Whether the two distillations order a1 and a2 in opposite ways.
    bool are_incomparable(int a1, int a2) const;

    // The steps of analyze(), in the order it runs them.
    void calculate_concordance_matrix();
    // The credibility matrix from the concordance matrix and each veto
    // criterion's discordances, computed on the way.
    void calculate_credibility_matrix();
    // Both distillations of the credibility matrix into
    // downward_distillation and upward_distillation.
    void calculate_distillations();
    void combine_distillations();

    // Every criterion's discordance matrix into discordance_matrices.
    void calculate_discordance_matrices();

    // Analyses that differ only in their weights (the same measurements and
    // thresholds analysed with one weight vector after another) share each
    // pair's partial concordances and discordances, which the weights do not
    // change. reserve_weightings() sizes their storage (it allocates: call
    // it before a loop); prepare_weightings() computes them from the
    // measurements and thresholds as they stand; ranks_one(weights, alts,
    // count, first) then says for each i < count whether alternative
    // alts[i] has rank 1 with the weights weights[i] (get_no_crit() of
    // them) into first[i]: in the median preorder under the distillations,
    // in the final preorder under the maximin rule, bit for bit as
    // set_weights(weights[i]) and analyze() would rank it. It leaves the
    // criteria's weights as they are and the analysis's results stale.
    // Under the maximin rule ranks_one() makes the partial concordances
    // itself, row by row, and sums them while they are at hand.
    void reserve_weightings();
    void prepare_weightings();
    void ranks_one(const double* const* weights, const int* alts, int count, char* first);
    // The classes of A, extracted best first (descending) or worst first,
    // from the credibility matrix as it stands.
    std::vector<std::set<int>> distillate(std::set<int> A, bool descending);
    // Qualification of each member of D (in increasing index order) at cut
    // level lambda into quals; returns the best one (largest when descending,
    // smallest when ascending).
    int calculate_qualifications(std::set<int> D, std::vector<int>& quals, double lambda, bool descending);

    // "ALT", one line per alternative slot, then print_preorders.
    void print(FILE* f);
    // The four ranking collections, one heading and one line per class each.
    void print_preorders(FILE* f);

private:
    // Working storage of the analysis, sized once by the constructor.
    int stride;                  // row length of the padded matrices
    std::vector<double> columns; // measurements per criterion (rows of stride), oriented
    // The concordance and credibility matrices in rows of `stride`, the
    // padding computed and ignored, for whole vectors.
    std::vector<double> concordance_rows, credibility_rows;
    // The credibility matrix prepared for the distillations, n rows of
    // `stride` (the padding and the diagonal 0): S itself, its transpose,
    // and the preference matrix P with its transpose, where P(x, y) =
    // S(x, y) when S(x, y) > S(y, x) + s(S(x, y)), else 0. x is preferred
    // to y at level l exactly when P(x, y) > l.
    std::vector<double> s_rows, s_columns, p_rows, p_columns;
    // Made with them: the largest entry of each row of s_rows; each row's
    // largest entry below whole_below (the largest entry less its
    // discrimination threshold), the largest of which is whole_level; the
    // qualifications of all alternatives at whole_level.
    std::vector<double> whole_tops, whole_cuts;
    std::vector<int> whole_quals;
    double whole_below = 0.0, whole_level = 0.0;
    // The members of the distillate at hand: a list in increasing order and
    // a mask of all-ones or all-zero words, one per column of a padded row.
    std::vector<int> d_list;
    std::vector<std::uint64_t> d_mask;
    std::vector<std::uint64_t> r_mask; // the remainder's members, alike, while a class is extracted
    int d_size = 0;
    std::vector<int> quals;                          // per alternative: qualification in the distillate
    std::vector<int> remaining;                      // members not yet extracted
    std::vector<int> scan_rows;                      // rows to scan
    std::vector<std::uint64_t> lost_tops, lost_cuts; // per alternative, scratch
    std::vector<double> row_scratch;                 // per alternative
    // What each extraction of a distillation needs of the members not yet
    // extracted, per row (padded to `stride`; see the source), and the same
    // before the first extraction, shared by both distillations.
    std::vector<double> r_tops, r_cuts, r_cut_levels, r_quals;
    double r_qual_level = 0.0;
    bool r_quals_known = false;
    double r_top = 0.0; // the largest of r_tops over R
    std::vector<double> first_tops, first_cuts, first_cut_levels, first_quals;
    double first_qual_level = 0.0;
    bool first_quals_known = false;
    double first_top = 0.0;
    std::vector<int> down_pos, up_pos; // class positions in the distillations
    std::vector<int> score, final_pos, median_pos, marks;
    std::vector<int> order;
    // What prepare_weightings() keeps (under the maximin rule, what
    // ranks_one() makes): the partial concordances packed (x's
    // row of m * stride values, in groups of four columns with each
    // criterion's four together: one vector of a criterion, and one pair on
    // every criterion, four apart), and the partial discordances of the
    // veto criteria in rows of `stride`, one matrix after another in
    // criterion order.
    std::vector<double> partial_concordances;
    std::vector<double> partial_discordances;
    // Each pair's largest discordance (rows of `stride`); the pairs whose
    // largest lies strictly between 0 and 1 (positions in the rows), and
    // their positive discordances in criterion order, those of pair k from
    // pair_discordance_start[k] to pair_discordance_start[k + 1].
    std::vector<double> largest_discordances;
    std::vector<int> weakened_pairs;
    int weakened_count = 0;
    std::vector<int> pair_discordance_start;
    std::vector<double> pair_discordances;
    std::vector<double> weighted_sums;      // two rows, `stride` entries each
    std::vector<double> row_params;         // 5 per criterion: one row's thresholds (kernels' pack_row)
    std::vector<int> first_members;         // per alternative: in the descending distillation's first class
    std::vector<double> concordance_groups; // four concordance matrices in rows of `stride`
    // The maximin rule's search: per alternative, the column of its row's
    // smallest weighted sum when last summed, and the last alternative
    // found larger than it when it was asked about (itself: none).
    std::vector<int> row_witness;
    std::vector<int> rivals;
    // Questions about distinct alternatives go through the rows together
    // (maximin_batch): each question's weights in its alternative's column
    // (m rows of `stride`, criterion by criterion); C(x, a) of every row x
    // for each such column, as the rows give them (rows n to 2n - 1 of
    // `stride`) and transposed (rows 0 to n - 1, the question about a in
    // row a); per question its weight sum, its own smallest concordance and
    // the smallest weighted sum of its rival's row; per row the questions
    // that sum it whole, 2 * i for question i's own row and 2 * i + 1 for
    // its rival's, from row_question_start[x]; and which alternatives a
    // batch holds.
    std::vector<double> lane_weights;
    std::vector<double> question_columns;
    std::vector<double> question_totals, question_own, rival_least;
    std::vector<int> row_question_start, row_questions;
    std::vector<char> in_batch;
    std::vector<int> open_rows; // rows not yet settled
    // The distillations' watch: per alternative, whether watched dominates
    // it in the remainder (which stays true as the remainder shrinks) and
    // the member that last showed a dominance fails; counts of ascending
    // positions for score_bounds().
    std::vector<char> dominated;
    std::vector<int> dominance_failed;
    std::vector<int> dominator_list; // scratch of distill()
    std::vector<int> position_counts;

    double s(double lambda) const { return s_slope * lambda + s_intercept; }
    void orient_columns();
    // From S(x, y) at S[x * row_length + y].
    void prepare_exploitation(const double* S, int row_length);
    // The same from S in s_rows as it stands.
    void prepare_exploitation_rows();
    void set_distillate(const int* members, int count);
    void keep_in_distillate(int best);
    void distillate_span(int* from, int* to) const;
    void scan_rows_below(const int* rows, int count, double below, double* out) const;
    double largest_credibility(double below);
    int qualify(double lambda, bool descending);
    int best_of(bool descending) const;
    void start_remainder(const int* members, int count, const double* tops = nullptr);
    double remainder_cut(double below);
    void remainder_qualify(double lambda, double below);
    void keep_remainder(double lambda, double below, bool descending);
    int shrink_remainder(int* members, int count, int* positions, int position);
    void save_first_state();
    // The order of all n alternatives, the first cut and its
    // qualifications, saved: where both distillations start.
    void begin_distillations(int n);
    void restore_first_state();
    // What may stop a distillation early. With `watched`, it returns
    // WATCH_OUT at the first class extracted before watched's holding a
    // member x with rivals[x] <= rivals[watched] (with rivals), or at
    // watched's class when not all ahead_count members marked in `ahead`
    // were extracted before it (with ahead; with ahead_ties, those in
    // watched's own class count as extracted before it). Before each
    // extraction of an ascending distillation: WATCH_OUT when a member
    // marked in `dominators` dominates watched in the remainder (see
    // dominates()), WATCH_FIRST with top_when_dominant when watched
    // dominates every other member. After each class of a descending
    // distillation with `scores` (the ascending positions in rivals), once
    // watched is extracted: what score_bounds() decides. After `classes`
    // classes it returns.
    struct DistillationWatch
    {
        int watched = -1;
        const int* rivals = nullptr;
        const int* ahead = nullptr;
        int ahead_count = 0;
        bool ahead_ties = false;
        const int* dominators = nullptr;
        bool top_when_dominant = false;
        bool scores = false;
        int classes = -1;
    };
    static const int WATCH_OUT = -1;   // watched is not in the median preorder's first class
    static const int WATCH_FIRST = -2; // it is
    int distill(const int* members, int count, bool descending, int* positions, bool shared,
                const DistillationWatch* watch = nullptr);
    // Whether x's qualification is at least z's at every level up to
    // `cap` in every subset of the members holding both: for every other
    // member y, P(x, y) exceeds every such level P(z, y) exceeds, and
    // P(y, z) every one P(y, x) exceeds; and P(x, z) every one P(z, x)
    // exceeds. At levels below P(x, z), where the pair gives x two more
    // than z, up to two such failures are allowed. Then a distillate of an
    // ascending distillation (the smallest qualifications) holding x holds
    // z, and z is extracted no later than x. *failed is a member that
    // showed it does not, and is tried first.
    bool dominates(int x, int z, const int* members, int count, double cap, int* failed) const;
    // During a descending distillation after the ascending one (positions
    // in down_pos, -1 for members not extracted yet, `extracted` classes
    // so far; ascending positions in up_pos), with a extracted: WATCH_OUT
    // when some alternative's preference score is known to beat a's,
    // WATCH_FIRST when none can, else 0.
    int score_bounds(int a, int extracted);
    bool distillations_rank_one(int a);
    bool credibility_rank_one(const double* C, int a);
    void compute_maximin();
    void maximin_ranks(const double* const* weights, const int* alts, int count, char* first);
    void maximin_batch(const double* const* weights, const int* alts, int count, char* first);
    bool maximin_settle(const double* w, int a, int i);
    bool median_rank_one(int a);
};

// ELECTRE TRI: assigns every alternative to one of num_classes ordered
// categories (0 worst) against num_classes - 1 boundary profiles (profile k
// between categories k and k + 1), under the cutting level lambda and the
// pessimistic or optimistic rule. No matrices: profile by profile, the
// credibilities of the alternatives still without a category are computed
// on the spot, across the alternatives.
class electre_tri : public electre_base
{
public:
    double lambda = 0.75;                       // cutting level in [0, 1], set by the caller
    bool optimistic = false;                    // assignment rule, set by the caller
    std::vector<electre_alternative*> profiles; // num_classes - 1 entries, owned
    std::vector<std::string> class_names;       // num_classes entries
    int num_classes;
    std::vector<int> assignments; // category of each alternative after analyze()
    double weight_sum;

    // Note the argument order: categories, criteria, alternatives.
    electre_tri(int num_cl, int noc, int noa);
    ~electre_tri() override;

    void analyze() override;
    virtual void set_profile(int alt_index, electre_alternative* b);
    virtual void set_class_name(int index, const std::string& s);
    void assign_to_class(int alt, int cls) { assignments[alt] = cls; }

    // The whole model: criteria, alternatives, weights, profiles,
    // thresholds and category names.
    void print(FILE* f);
    // "Alternative\tClass", then one line per alternative.
    void print_results(FILE* f);

private:
    // Working storage of the analysis, sized by the constructor: the
    // alternatives' measurements criterion by criterion (rows of `stride`),
    // the credibilities of every alternative against one profile, the
    // alternatives still waiting for their category and those whose
    // second credibility is needed.
    int stride;
    std::vector<double> columns;
    std::vector<double> outranks, outranked; // sigma(a, b_k), sigma(b_k, a)
    std::vector<int> pending, candidate;
    // The credibility of every alternative against profile k into `out`:
    // sigma(b_k, a) when profile_first, else sigma(a, b_k). Computed for
    // the alternatives marked in `wanted` (and their neighbours in a vector).
    void credibilities(int k, bool profile_first, const int* wanted, double* out);
};

// The loops over pairs and rows of both engines (matrices, distillation,
// preorders, ELECTRE TRI credibilities) are kernels built twice: for the
// x86-64 baseline (SSE2) and for AVX2, taken when the processor has it. Both give the same bits. electre_matrix_kernels names
// the build in use ("avx2" or "baseline"); electre_use_baseline_kernels
// switches to the baseline build (true) or back to the best one (false),
// for tests that compare the two; call it while no analysis runs.
const char* electre_matrix_kernels();
void electre_use_baseline_kernels(bool baseline);

// The kernel of weighted sums for callers with sums of their own (SMAA-2's
// values): out[i] = the sum over j < m, from 0.0 in index order, of w[j] *
// columns[j * rows + i], for i < rows, a multiple of 16. Each sum is bit
// for bit the plain loop's.
void electre_weighted_columns(const double* columns, int rows, int m, const double* w, double* out);

#endif
