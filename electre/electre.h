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
    electre_criterion(std::string& _name, std::string& _description, double _weight,
                      bool _ascending, double _indif_th_pros, double _indif_th_direct,
                      double _pref_th_pros, double _pref_th_direct, double _veto_th_pros,
                      double _veto_th_direct);
    // Without a veto threshold (has_veto = false, both veto parts 0).
    electre_criterion(std::string& _name, std::string& _description, double _weight,
                      bool _ascending, double _indif_th_pros, double _indif_th_direct,
                      double _pref_th_pros, double _pref_th_direct);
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

// ELECTRE III: concordance, discordance and credibility matrices, descending
// and ascending distillation, final and median preorders; or, with the
// maximin rule, a ranking by each alternative's smallest concordance.
// The n x n arrays are allocated once by the constructor and reused by every
// analysis. Ranks are 1-based dense class numbers of the last analysis.
class electre : public electre_base
{
public:
    double s_slope;     // discrimination threshold s(l) = s_slope * l + s_intercept
    double s_intercept;
    double* concordance_matrix;                // C(a, b) at a * n + b
    double* credibility_matrix;                // S(a, b) at a * n + b
    std::vector<double*> discordance_matrices; // D_j(a, b) at a * n + b, one per criterion
    double weight_sum;
    double maximin_rule;                       // 0.0 distillation, 1.0 maximin
    std::vector<std::set<int>> downward_distillation; // best class first
    std::vector<std::set<int>> upward_distillation;   // best class first
    std::vector<std::set<int>> final_preorder;
    std::vector<std::set<int>> median_preorder;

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
    void calculate_discordance_matrices();
    void calculate_credibility_matrix();
    // The classes of A, extracted best first (descending) or worst first.
    std::vector<std::set<int>> distillate(std::set<int> A, bool descending);
    // Qualification of each member of D (in increasing index order) at cut
    // level lambda into quals; returns the best one (largest when descending,
    // smallest when ascending).
    int calculate_qualifications(std::set<int> D, std::vector<int>& quals, double lambda,
                                 bool descending);
    void combine_distillations();

    // "ALT", one line per alternative slot, then print_preorders.
    void print(FILE* f);
    // The four ranking collections, one heading and one line per class each.
    void print_preorders(FILE* f);

private:
    // Working storage of the analysis, sized once by the constructor.
    std::vector<double> column;          // measurements on one criterion
    // Per first alternative of the criterion at hand: the lower and upper
    // threshold at its raw value (q and p, or p and v) and the divisor of
    // the linear part.
    std::vector<double> row_lower, row_upper, row_range;
    std::vector<int> pair_scratch;       // n * n pair indices
    std::vector<char> discordance_zero;  // discordance_matrices[j] known all 0.0
    std::vector<int> remaining;          // members not yet extracted
    std::vector<int> distillate_set;     // current distillate D
    std::vector<int> qual_scratch;       // qualifications of D
    std::vector<int> class_of;           // class position per alternative, scratch
    std::vector<int> down_pos;           // position in downward_distillation
    std::vector<int> up_pos;             // position in upward_distillation
    std::vector<int> score;
    std::vector<int> order;
    // The 1-based ranks of a collection as the engine last wrote it. The
    // simulation asks for every rank and every pair's incomparability after
    // each analysis, so the getters answer from here instead of searching
    // the sets; they fall back to the search when the collection's storage
    // is no longer the one recorded (it was replaced from outside).
    struct RankCache
    {
        std::vector<int> rank; // 0: in no class
        const std::set<int>* classes = nullptr;
        size_t count = 0;
    };
    RankCache down_cache;
    RankCache up_cache;
    RankCache final_cache;
    RankCache median_cache;

    double s(double lambda) const { return s_slope * lambda + s_intercept; }
    double largest_credibility(const int* members, int count, double below) const;
    int qualify(const int* members, int count, double lambda, bool descending,
                int* out_quals) const;
    int distill(int* members, int count, bool descending, int* positions);
    void set_collection(std::vector<std::set<int>>& collection, RankCache& cache,
                        const std::vector<int>& positions, int classes);
    void compute_maximin();
    static int rank_in(const std::vector<std::set<int>>& collection, const RankCache& cache,
                       int a);
};

// ELECTRE TRI: assigns every alternative to one of num_classes ordered
// categories (0 worst) against num_classes - 1 boundary profiles (profile k
// between categories k and k + 1), under the cutting level lambda and the
// pessimistic or optimistic rule. No matrices: each comparison of an
// alternative with a profile is computed on the spot.
class electre_tri : public electre_base
{
public:
    double lambda = 0.75;     // cutting level in [0, 1], set by the caller
    bool optimistic = false;  // assignment rule, set by the caller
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
    // Credibility sigma(x, y) of one comparison of an alternative with a
    // profile (either one first).
    double sigma(const electre_alternative* x, const electre_alternative* y) const;
};

// The concordance and discordance matrices are computed by kernels built
// twice: for the x86-64 baseline (SSE2) and for AVX2, taken when the
// processor has it. Both give the same bits. electre_matrix_kernels names
// the build in use ("avx2" or "baseline"); electre_use_baseline_kernels
// switches to the baseline build (true) or back to the best one (false),
// for tests that compare the two; call it while no analysis runs.
const char* electre_matrix_kernels();
void electre_use_baseline_kernels(bool baseline);

#endif
